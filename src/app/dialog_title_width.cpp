#include "app/dialog_title_width.h"

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QMargins>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>
#include <algorithm>

#include "app/font_standardisation.h"
#include "platform/title_bar_width.h"

namespace {

// The font a window manager draws the title in: the desktop's own (the one
// the dialogs take), bold as title bars mostly are. Qt knows no window
// manager's title font; the desktops' title fonts are their general font
// made bold, or smaller (openbox: 8 points beside a general 9 or 10).
QFont title_font() {
  const SystemDialogFont desktop = desktop_font();
  QFont font(desktop.face);
  if (desktop.height < 0) font.setPixelSize(-desktop.height);
  font.setBold(true);
  return font;
}

int work_area_width_for(QWidget* dialog) {
  const QScreen* screen = dialog->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return QWIDGETSIZE_MAX;
  return client_room(screen->availableGeometry(), expected_frame_margins(dialog)).width();
}

int horizontal(const QMargins& margins) { return margins.left() + margins.right(); }

// Whether `layout` sets its dialog's least (or only) size from its contents
// whenever they change.
bool sets_dialog_size(const QLayout& layout) {
  const QLayout::SizeConstraint constraint = layout.sizeConstraint();
  return constraint == QLayout::SetFixedSize || constraint == QLayout::SetMinimumSize ||
         constraint == QLayout::SetMinAndMaxSize;
}

// A strut of `width` among the contents of `layout`: the width stays whenever
// the layout works the dialog's size out again (a layout that sets the size,
// a message box that sizes itself to its layout as it shows). Empty, it takes
// no height and no spacing; in a grid it spans every column, so that no
// column of the contents widens alone.
void add_strut(QLayout& layout, int width) {
  auto* strut = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
    grid->addItem(strut, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
  } else {
    layout.addItem(strut);
  }
}

}  // namespace

int title_width_needed(const QWidget* window) {
  if (!window || window->windowTitle().isEmpty()) return 0;
  // Measured at the resolution the window is drawn at.
  const QFontMetrics metrics(title_font(), window);
  return platform::title_bar_width({metrics.horizontalAdvance(window->windowTitle()), metrics.lineSpacing()});
}

void widen_to_title(QWidget* dialog) {
  if (!dialog || !dialog->isWindow()) return;
  const int needed = std::min(title_width_needed(dialog), work_area_width_for(dialog));
  if (dialog->width() >= needed && dialog->minimumWidth() >= needed) return;
  if (QLayout* layout = dialog->layout()) {
    add_strut(*layout, needed - horizontal(layout->contentsMargins() + dialog->contentsMargins()));
    if (sets_dialog_size(*layout)) {
      layout->activate();
      return;
    }
  }
  // A dialog of fixed size stays fixed, only wider; the layout of any other
  // keeps a minimum set on the dialog itself.
  if (dialog->maximumWidth() < needed) dialog->setMaximumWidth(needed);
  dialog->setMinimumWidth(needed);
}
