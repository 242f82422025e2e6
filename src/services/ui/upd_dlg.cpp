#include "services/ui/upd_dlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/html_reader.h"
#include "services/ui/change_list_view.h"

namespace {

constexpr char kInitialHtml[] = "<p>&nbsp;</p>";

}  // namespace

Tupd_dlg::Tupd_dlg(const platform::DialogFontRule& standardise_font, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Tupd_dlg"));
  // Its sizes are designed in this font; the dialog font grows them from it.
  setFont(platform::designed_window_font());
  setWindowTitle(QStringLiteral("Aktualizacja"));

  auto* layout = new QVBoxLayout(this);
  auto* notice = new QLabel(
      QStringLiteral(
          "Dostępna jest nowa wersja programu - po wciśnięciu klawisza OK nastąpi jej pobranie i instalacja."),
      this);
  notice->setWordWrap(true);
  layout->addWidget(notice);

  auto* group = new QGroupBox(QStringLiteral("Lista zmian:"), this);
  auto* group_layout = new QVBoxLayout(group);
  Html = new services::ChangeListView(group);
  Html->setObjectName(QStringLiteral("Html"));
  Html->setFixedSize(520, 300);
  group_layout->addWidget(Html);
  layout->addWidget(group);

  auto* buttons = new QHBoxLayout();
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addStretch();
  layout->addLayout(buttons);
  // A fixed dialog border: the size follows the contents only.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BitBtn1, &QPushButton::clicked, this, &Tupd_dlg::BitBtn1Click);
  FormCreate(standardise_font);
}

void Tupd_dlg::FormCreate(const platform::DialogFontRule& standardise_font) {
  platform::standardize_dialog_font(standardise_font, this);
  ok = false;
  // The view keeps its own face whatever the dialog's font became.
  QFont face(QStringLiteral("Times New Roman"));
  face.setStyleHint(QFont::Serif);
  face.setPixelSize(16);
  Html->setFont(face);
  Html->document()->setDefaultFont(face);
  Html->document()->setDefaultStyleSheet(QStringLiteral("body {margin: 8 8} td, th {resize: horizontal}"));
  Html->setHtml(QString::fromLatin1(kInitialHtml));
}

void Tupd_dlg::add_change_list(const QString& html) {
  // The list comes unsigned over plain HTTP: Qt's layout sees only what our
  // reader keeps of it, within its bounds.
  Html->setHtml(QString::fromLatin1(kInitialHtml) + u'\n' + services::read_html(html, services::kChangeListHtmlBounds).html);
}

void Tupd_dlg::BitBtn1Click() {
  ok = true;
  accept();
}
