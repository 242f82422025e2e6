#include "app/tile_page.h"

#include <QApplication>
#include <QGridLayout>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

#include "app/skin_contrast.h"
#include "app/skin_style.h"

namespace {

QToolButton* make_tile(QWidget* parent, const QStyle& glyphs, const QString& name, const QString& text,
                       QStyle::StandardPixmap glyph, bool large, const char* border, const char* gradient_end) {
  auto* tile = new QToolButton(parent);
  tile->setObjectName(name);
  tile->setText(text);
  tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The glyph and the caption sit on the tile's own colours, not on the
  // skin's surfaces: both take the one ink that stands out from the whole
  // gradient (white stays under 3:1 on the orange and the light blue tiles).
  const QColor top{QLatin1String(border)}, bottom{QLatin1String(gradient_end)};
  const QColor ink = most_standing_out({Qt::white, Qt::black}, {top, bottom});
  tile->setIcon(icon_standing_out_on(glyphs.standardIcon(glyph), {top, bottom}));
  tile->setIconSize(QSize(48, 48));
  tile->setFixedSize(large ? QSize(248, 120) : QSize(120, 120));
  tile->setCursor(Qt::PointingHandCursor);
  tile->setStyleSheet(QStringLiteral("QToolButton { color: %3; border: 1px solid %1;"
                                     " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                     " stop:0 %1, stop:1 %2); padding: 6px 4px; }"
                                     "QToolButton:hover { border: 2px solid %3; }")
                          .arg(QLatin1String(border), QLatin1String(gradient_end), ink.name()));
  return tile;
}

}  // namespace

TilePage::TilePage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dxTileControl1"));
  // The glyphs as Qt draws them for light surfaces, before a skin lightens
  // them for its own: a tile draws them in an ink of its own colours.
  QStyle* glyphs = QStyleFactory::create(QStringLiteral("Fusion"));
  if (glyphs)
    glyphs->setParent(this);
  else
    glyphs = style();
  dxTileControl1Item1 = make_tile(this, *glyphs, QStringLiteral("dxTileControl1Item1"),
                                  QStringLiteral("Hasła dostępu do portali Towarzystw Ubezpieczeniowych"),
                                  QStyle::SP_DialogSaveButton, false, "#D6940C", "#AD780A");
  dx_pomoc = make_tile(this, *glyphs, QStringLiteral("dx_pomoc"), QStringLiteral("Pomoc zdalna"),
                       QStyle::SP_DialogHelpButton, false, "#4E9B28", "#438622");
  dx_users = make_tile(this, *glyphs, QStringLiteral("dx_users"), QStringLiteral("Zarządzanie użytkownikami"),
                       QStyle::SP_DirHomeIcon, true, "#3584B3", "#286488");
  dx_faktury = make_tile(this, *glyphs, QStringLiteral("dx_faktury"), QStringLiteral("Faktury"),
                         QStyle::SP_FileDialogDetailedView, false, "#05AADA", "#03789A");
  dx_wersja = new QToolButton(this);
  dx_wersja->setObjectName(QStringLiteral("dx_wersja"));
  dx_wersja->setFixedSize(248, 120);
  dx_wersja->setToolButtonStyle(Qt::ToolButtonTextOnly);
  dx_wersja->setStyleSheet(QStringLiteral("QToolButton { text-align: right; padding: 8px; }"));

  // Tile texts wrap: a QToolButton does not, so the long captions get line
  // breaks, short enough lines for a large desktop font.
  dxTileControl1Item1->setText(QStringLiteral("Hasła dostępu\ndo portali\nTowarzystw\nUbezpieczeniowych"));
  dxTileControl1Item1->setAccessibleName(QStringLiteral("Hasła dostępu do portali Towarzystw Ubezpieczeniowych"));
  dx_users->setText(QStringLiteral("Zarządzanie użytkownikami"));

  auto* grid = new QGridLayout(this);
  grid->setSpacing(8);
  grid->setContentsMargins(24, 24, 24, 24);
  // Group 1
  grid->addWidget(dxTileControl1Item1, 0, 0);
  grid->addWidget(dx_pomoc, 0, 1);
  grid->addWidget(dx_users, 1, 0, 1, 2);
  // Group 2, a column apart
  grid->setColumnMinimumWidth(2, 32);
  grid->addWidget(dx_faktury, 0, 3);
  grid->addWidget(dx_wersja, 1, 3, 1, 2, Qt::AlignRight | Qt::AlignBottom);
  grid->setColumnStretch(5, 1);
  grid->setRowStretch(2, 1);
}

void TilePage::set_version_text(const QString& text) { dx_wersja->setText(text); }

QString TilePage::version_text() const { return dx_wersja->text(); }
