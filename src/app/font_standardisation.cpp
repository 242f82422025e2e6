#include "app/font_standardisation.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLayout>
#include <QMenu>
#include <QMetaProperty>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

int g_font_height_adjustment = 0;
double g_form_scale = 1.0;

SystemFontReader& system_font_reader() {
  static SystemFontReader reader;
  return reader;
}

// Components whose name starts so are toolbars drawn a little smaller.
const QString kToolbarPrefix = QStringLiteral("tlb_");
constexpr int kToolbarHeightStep = 3;
// The longest face name a logical font description can carry.
constexpr int kMaxFaceLength = 31;
constexpr int kClassicDialogPoints = 8;
// The resolution the windows are designed at. A font sized in pixels is
// compared with sizes in points as it was designed, at this resolution, so
// that an 11-pixel window font is the classic 8 points beside a control of
// its own at 8 points on any screen; its height is what it shows.
constexpr double kDesignDpi = 96.0;

double dpi_of(const QWidget* widget) {
  const int dpi = widget ? widget->logicalDpiY() : 0;
  return dpi > 0 ? dpi : 96.0;
}

QFont scaled_font(QFont font, int m, int d) {
  if (font.pixelSize() > 0) {
    const int px = mul_div(font.pixelSize(), m, d);
    if (px > 0) font.setPixelSize(px);
  } else if (font.pointSizeF() > 0) {
    const int pt = mul_div(qRound(font.pointSizeF()), m, d);
    if (pt > 0) font.setPointSize(pt);
  }
  return font;
}

// Edges are scaled rather than sizes, so controls that meet or reach the
// window's edge still do after rounding.
QRect scaled_rect(const QRect& r, int m, int d) {
  const int left = mul_div(r.x(), m, d);
  const int top = mul_div(r.y(), m, d);
  const int right = mul_div(r.x() + r.width(), m, d);
  const int bottom = mul_div(r.y() + r.height(), m, d);
  return {left, top, right - left, bottom - top};
}

// Child widgets that belong to the window (not windows of their own), in order.
std::vector<QWidget*> child_controls(const QWidget* parent) {
  std::vector<QWidget*> out;
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && !widget->isWindow()) out.push_back(widget);
  }
  return out;
}

void collect_descendants(const QWidget* parent, std::vector<QWidget*>& out) {
  for (QWidget* child : child_controls(parent)) {
    out.push_back(child);
    collect_descendants(child, out);
  }
}

// One of Qt's own inner parts: its owner places and sizes it.
bool is_qt_part(const QWidget* widget) { return widget->objectName().startsWith(QStringLiteral("qt_")); }

// Placed by hand rather than by a layout, and not one of Qt's own inner parts
// (those are placed again by their owner on every resize anyway).
bool is_hand_placed(const QWidget* widget) {
  const QWidget* parent = widget->parentWidget();
  return parent && !parent->layout() && !is_qt_part(widget);
}

// Designed minimum, maximum and fixed sizes grow with the rest.
void scale_size_limits(QWidget* widget, int m, int d) {
  const QSize min = widget->minimumSize();
  const QSize max = widget->maximumSize();
  const bool unlimited = max.width() >= QWIDGETSIZE_MAX && max.height() >= QWIDGETSIZE_MAX;
  if (min.isNull() && unlimited) return;
  // Never a maximum below the minimum on the way, growing or shrinking.
  const QSize new_min(mul_div(min.width(), m, d), mul_div(min.height(), m, d));
  const QSize new_max(max.width() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : mul_div(max.width(), m, d),
                      max.height() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : mul_div(max.height(), m, d));
  widget->setMaximumSize(new_max.expandedTo(widget->minimumSize()));
  widget->setMinimumSize(new_min);
  widget->setMaximumSize(new_max);
}

std::optional<QRect> work_area_of(const QWidget* window) {
  QScreen* screen = window->screen();
  if (!screen) return std::nullopt;
  const QRect area = screen->availableGeometry();
  if (area.isValid() && !area.isEmpty()) return area;
  qWarning("StandardizeFormFont: the monitor's work area cannot be read; using its full bounds");
  return screen->geometry();
}

void write_debug_line(const QString& line) { qWarning("%s", qUtf8Printable(line)); }

// What a window laid out by its layout needs at least: all of its layout's
// wish when the layout fixes the window's size, else its minimum.
QSize layout_need(QLayout* layout) {
  layout->activate();
  return layout->sizeConstraint() == QLayout::SetFixedSize ? layout->totalSizeHint() : layout->totalMinimumSize();
}

// A window whose layout needs more than `room` gives the difference up from
// what scrolls (a text view, a list): those show the rest on scrolling,
// where any other control would be cut. Each keeps a few lines.
void fit_layout_into(QWidget* window, const QSize& room) {
  QLayout* layout = window->layout();
  if (!layout) return;
  QSize over = layout_need(layout) - room;
  if (over.width() <= 0 && over.height() <= 0) return;
  const int floor = 4 * window->fontMetrics().height();
  for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
    if (area->isHidden() && area->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
    const auto give = [floor](int over, int current, int minimum) {
      return std::clamp(over, 0, std::max(0, std::max(current, minimum) - floor));
    };
    const QSize current = area->sizeHint().expandedTo(area->minimumSize());
    const int dw = give(over.width(), current.width(), area->minimumWidth());
    const int dh = give(over.height(), current.height(), area->minimumHeight());
    if (dw == 0 && dh == 0) continue;
    const QSize wanted = current - QSize(dw, dh);
    area->setMinimumSize(area->minimumSize().boundedTo(wanted));
    area->setMaximumSize(area->maximumSize().boundedTo(
        QSize(area->maximumWidth() < QWIDGETSIZE_MAX ? wanted.width() : QWIDGETSIZE_MAX,
              area->maximumHeight() < QWIDGETSIZE_MAX ? wanted.height() : QWIDGETSIZE_MAX)));
    over -= QSize(dw, dh);
    if (over.width() <= 0 && over.height() <= 0) break;
  }
  layout->invalidate();
}

}  // namespace

// ---- shared state -----------------------------------------------------------

int font_height_adjustment() { return g_font_height_adjustment; }
void set_font_height_adjustment(int adjustment) { g_font_height_adjustment = adjustment; }
double form_scale() { return g_form_scale; }
void set_form_scale(double factor) { g_form_scale = factor; }

// ---- pure rules -----------------------------------------------------------------

const QStringList& classic_dialog_faces() {
  static const QStringList faces{QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"),
                                 QStringLiteral("MS Shell Dlg 2"), QStringLiteral("MS Shell Dlg")};
  return faces;
}

int mul_div(int n, int m, int d) {
  if (d == 0) return -1;
  const long long product = static_cast<long long>(n) * m;
  const long long half = std::llabs(static_cast<long long>(d)) / 2;
  const bool negative = (product < 0) != (d < 0);
  const long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(d));
  if (magnitude > std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(negative ? -magnitude : magnitude);
}

int negative_pixel_height(int height, double dpi) {
  if (height <= 0) return height;
  return -static_cast<int>(std::lround(height * dpi / 72.0));
}

int points_from_pixel_height(int height, double dpi) {
  if (height >= 0) return height;
  return static_cast<int>(std::lround(-height * 72.0 / dpi));
}

int standard_font_height(int system_height, int adjustment, double dpi) {
  return negative_pixel_height(system_height, dpi) - adjustment;
}

double scale_factor(int new_height, int old_height) {
  if (old_height == 0) return 1.0;
  return static_cast<double>(new_height) / static_cast<double>(old_height);
}

FontChange decide_dialog_font(const DialogFont& font, const QString& face, int old_size,
                              const QString& old_face, int height) {
  FontChange change;
  const bool follows_old_face = old_face.isEmpty() ? classic_dialog_faces().contains(font.face)
                                                   : font.face == old_face;
  change.change_face = !face.isEmpty() && font.face != face && follows_old_face;

  const bool follows_old_size =
      font.points == kClassicDialogPoints || (old_size != 0 && font.points == old_size);
  const bool differs = height < 0 ? height != font.height : height != font.points;
  change.change_height = height != 0 && follows_old_size && differs &&
                         (font.face == face || change.change_face);
  return change;
}

DialogFont apply_dialog_font(const DialogFont& font, const QString& face, int old_size,
                             const QString& old_face, int height, double dpi) {
  const FontChange change = decide_dialog_font(font, face, old_size, old_face, height);
  DialogFont out = font;
  if (change.change_face) out.face = face.left(kMaxFaceLength);
  if (change.change_height) {
    out.height = negative_pixel_height(height, dpi);
    out.points = height > 0 ? height : points_from_pixel_height(height, dpi);
  }
  return out;
}

bool keeps_centre(WindowPlacement placement) { return placement == WindowPlacement::Designed; }

WindowPlacement placement_of(const QWidget* window) {
  if (window->isVisible() || window->testAttribute(Qt::WA_Moved)) return WindowPlacement::Designed;
  // QDialog centres itself on its owner's window, or on the screen without one.
  if (qobject_cast<const QDialog*>(window))
    return window->parentWidget() ? WindowPlacement::OwnerFormCenter : WindowPlacement::ScreenCenter;
  return WindowPlacement::Default;
}

QPoint recentred_position(const QRect& before, const QRect& after, WindowPlacement placement) {
  if (!keeps_centre(placement)) return after.topLeft();
  // Integer division truncates toward zero, as the half growth must.
  const int dx = (after.width() - before.width()) / 2;
  const int dy = (after.height() - before.height()) / 2;
  return {after.left() - dx, after.top() - dy};
}

QPoint clamped_position(QPoint position, QSize size, const std::optional<QRect>& work_area) {
  int left = position.x();
  int top = position.y();
  if (!work_area) return {std::max(left, 0), std::max(top, 0)};
  const int area_right = work_area->x() + work_area->width();
  const int area_bottom = work_area->y() + work_area->height();
  if (left + size.width() > area_right) left = area_right - size.width();
  if (top + size.height() > area_bottom) top = area_bottom - size.height();
  left = std::max(left, work_area->x());
  top = std::max(top, work_area->y());
  return {left, top};
}

QSize client_room(const QRect& work_area, const QMargins& frame) {
  return {std::max(0, work_area.width() - frame.left() - frame.right()),
          std::max(0, work_area.height() - frame.top() - frame.bottom())};
}

namespace {

QMargins margins_between(const QRect& frame, const QRect& client) {
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// The frame of another shown window of the program in its normal state: a
// window manager frames the windows of one program alike. None while no
// such window is up or the window manager has not told its frame yet.
std::optional<QMargins> frame_of_a_shown_window(const QWidget* besides) {
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == besides || !other->isVisible() || other->isMinimized() || other->isMaximized() ||
        other->isFullScreen() || other->windowType() == Qt::Popup || other->windowType() == Qt::ToolTip)
      continue;
    const QMargins frame = margins_between(other->frameGeometry(), other->geometry());
    if (!frame.isNull()) return frame;
  }
  return std::nullopt;
}

// The title bar's height on a maximised window of the program: a window
// manager keeps the title bar of a maximised window but may drop its
// borders, so such a window tells the caption though not the borders. None
// while no maximised window is up and framed.
std::optional<int> caption_of_a_maximised_window(const QWidget* besides) {
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == besides || !other->isVisible() || !other->isMaximized()) continue;
    const QMargins frame = margins_between(other->frameGeometry(), other->geometry());
    if (frame.top() > frame.bottom()) return frame.top() - frame.bottom();
  }
  return std::nullopt;
}

}  // namespace

QMargins expected_frame_margins(const QWidget* window) {
  if (!window) return {};
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  if (window->isVisible() && frame != client) return margins_between(frame, client);
  // Some window systems know the frame as soon as the window exists; a
  // window manager tells it only once it has framed the window, and frames
  // it as it frames the program's other windows.
  if (const QWindow* handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
    return handle->frameMargins();
  if (const std::optional<QMargins> shown = frame_of_a_shown_window(window)) return *shown;
  // A caption and thin borders as desktops draw them at 96 dots per inch,
  // grown with the resolution.
  const double scale = dpi_of(window) / 96.0;
  const int border = static_cast<int>(std::lround(8 * scale));
  // The main window is shown maximised: its title bar is the one a dialog
  // gets, which centres the dialog's frame where the manager will draw it.
  const int caption = caption_of_a_maximised_window(window).value_or(static_cast<int>(std::lround(31 * scale)));
  return {border, caption + border, border, border};
}

QString autoscroll_form_warning(const QString& form_name) {
  return QStringLiteral("WARNING: StandardizeFormFont: Form \"") + form_name +
         QStringLiteral(
             "\" is set to AutoScroll. Form designed size will be suseptable to changes in "
             "Windows form caption height (e.g. 2000 vs XP).");
}

// ---- widgets -------------------------------------------------------------------

DialogFont dialog_font_of(const QFont& font, double dpi) {
  DialogFont out;
  out.face = font.family();
  if (font.pixelSize() > 0) {
    out.height = -font.pixelSize();
    out.points = points_from_pixel_height(out.height, kDesignDpi);
  } else {
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 0.0;
    out.points = static_cast<int>(std::lround(points));
    out.height = -static_cast<int>(std::lround(points * dpi / 72.0));
  }
  return out;
}

SystemDialogFont ReadSystemDialogFont() {
  const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  SystemDialogFont out;
  out.face = font.family();
  const int pixels = QFontInfo(font).pixelSize();
  if (pixels > 0) {
    out.height = -pixels;
  } else {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    out.height = dialog_font_of(font, dpi > 0 ? dpi : 96.0).height;
  }
  return out;
}

void set_system_font_reader(SystemFontReader reader) { system_font_reader() = std::move(reader); }

SystemDialogFont desktop_font() {
  const SystemFontReader& reader = system_font_reader();
  return reader ? reader() : ReadSystemDialogFont();
}

std::optional<QFont> FindFontProperty(const QObject* component) {
  if (!component) return std::nullopt;
  const QMetaObject* meta = component->metaObject();
  const int index = meta->indexOfProperty("font");
  if (index < 0) return std::nullopt;
  const QMetaProperty property = meta->property(index);
  if (!property.isReadable() || property.metaType() != QMetaType::fromType<QFont>())
    return std::nullopt;
  return property.read(component).value<QFont>();
}

bool ApplyDialogFont(QFont& font, const QString& face, int old_size, const QString& old_face,
                     int height, double dpi) {
  const DialogFont current = dialog_font_of(font, dpi);
  const FontChange change = decide_dialog_font(current, face, old_size, old_face, height);
  if (!change.change_face && !change.change_height) return false;
  if (change.change_face) font.setFamily(face.left(kMaxFaceLength));
  if (change.change_height) {
    if (height > 0)
      font.setPointSize(height);
    else
      font.setPixelSize(-height);
  }
  return true;
}

namespace {

// The walk of ApplyDialogFontToTree. `inherited` is the font the component's
// parent ends with: a component without a font of its own follows it. It is
// passed down rather than read from the component, because under a style
// sheet Qt does not hand a window's new font on to the controls it already
// has; every control that ends with another font than it shows gets it set.
void apply_dialog_font_to_tree(QWidget* component, const std::optional<QFont>& inherited, const QString& face,
                               int old_size, const QString& old_face, int height) {
  QFont font;
  if (auto* status_bar = qobject_cast<QStatusBar*>(component)) {
    // A status bar follows the desktop's own status-bar font, not the dialog's.
    font = QApplication::font(status_bar);
  } else {
    const std::optional<QFont> found = FindFontProperty(component);
    if (!found) return;  // what it owns is left as it is
    // A height of 0 means "keep the heights"; raising it would invent a size.
    if (height != 0 && component->objectName().startsWith(kToolbarPrefix)) height += kToolbarHeightStep;
    const bool own_font = !inherited || component->testAttribute(Qt::WA_SetFont);
    font = own_font ? *found : *inherited;
    ApplyDialogFont(font, face, old_size, old_face, height, dpi_of(component));
  }
  if (component->font() != font) component->setFont(font);
  for (QWidget* child : child_controls(component))
    apply_dialog_font_to_tree(child, font, face, old_size, old_face, height);
}

}  // namespace

void ApplyDialogFontToTree(QWidget* component, const QString& face, int old_size,
                           const QString& old_face, int height) {
  if (component) apply_dialog_font_to_tree(component, std::nullopt, face, old_size, old_face, height);
}

std::optional<QSize> keep_within_work_area(QWidget* window) {
  const std::optional<QRect> area = work_area_of(window);
  if (!area) return std::nullopt;
  const QSize room = client_room(*area, expected_frame_margins(window));
  fit_layout_into(window, room);
  window->setMinimumSize(window->minimumSize().boundedTo(room));
  // A window free to grow stays free: maximised, it takes the work area.
  QSize max = window->maximumSize();
  if (max.width() < QWIDGETSIZE_MAX) max.setWidth(std::min(max.width(), room.width()));
  if (max.height() < QWIDGETSIZE_MAX) max.setHeight(std::min(max.height(), room.height()));
  window->setMaximumSize(max);
  if (window->width() > room.width() || window->height() > room.height()) window->resize(window->size().boundedTo(room));
  return room;
}

void RescaleDialog(QWidget* window, int m, int d) {
  if (!window || d == 0) return;  // nothing to scale from (also when both are 0)

  const QRect before_frame = window->frameGeometry();
  const QSize before_client = window->size();

  std::vector<QWidget*> descendants;
  collect_descendants(window, descendants);

  // Fonts: the window's own, and every font a control set for itself (the
  // rest inherit the window's). Taken before any change, since changing a
  // parent's font changes what its children report.
  std::vector<std::pair<QWidget*, QFont>> own_fonts;
  for (QWidget* widget : descendants)
    if (widget->testAttribute(Qt::WA_SetFont)) own_fonts.emplace_back(widget, widget->font());
  window->setFont(scaled_font(window->font(), m, d));
  for (auto& [widget, font] : own_fonts) widget->setFont(scaled_font(font, m, d));

  // Geometry: layouts follow the new fonts by themselves, within the size
  // limits the controls were designed with; controls placed by hand are
  // moved and sized here.
  for (QWidget* widget : descendants)
    if (!is_qt_part(widget)) scale_size_limits(widget, m, d);
  for (QWidget* widget : descendants)
    if (is_hand_placed(widget)) widget->setGeometry(scaled_rect(widget->geometry(), m, d));

  // A window Qt has not sized yet is sized from its layout when shown; giving
  // it a size now would stop that.
  const bool sized = window->isVisible() || window->testAttribute(Qt::WA_Resized);
  const WindowPlacement placement = placement_of(window);
  scale_size_limits(window, m, d);
  // Never beyond its monitor's work area, its frame included: its size
  // limits are bounded too, so neither Qt's sizing at the first showing nor
  // a fixed size takes it past the screen's edge.
  const std::optional<QSize> room = keep_within_work_area(window);
  if (sized) {
    QSize grown(mul_div(before_client.width(), m, d), mul_div(before_client.height(), m, d));
    if (room) grown = grown.boundedTo(*room);
    window->resize(grown);
  }
  // A centred dialog is centred (and kept on the screen) by Qt when it is
  // shown, at its new size; a position given now would stop that.
  if (!keeps_centre(placement)) return;

  const QSize frame_growth = window->size() - before_client;
  const QRect after_frame(before_frame.topLeft(), before_frame.size() + frame_growth);
  const QPoint centred = recentred_position(before_frame, after_frame, placement);
  window->move(clamped_position(centred, after_frame.size(), work_area_of(window)));
}

double StandardizeFormFont(QWidget* window, const QString& face, int height) {
  if (!window) return 1.0;
  // Qt has no per-window scaling switch; only a scrolling window can fight us.
  const bool normal_state = !window->isMinimized() && !window->isMaximized();
  if (qobject_cast<QAbstractScrollArea*>(window) && normal_state)
    write_debug_line(autoscroll_form_warning(window->objectName()));

  const double dpi = dpi_of(window);
  const int old_height = dialog_font_of(window->font(), dpi).height;
  const int new_height = standard_font_height(height, font_height_adjustment(), dpi);
  RescaleDialog(window, new_height, old_height);
  const DialogFont scaled = dialog_font_of(window->font(), dpi);
  ApplyDialogFontToTree(window, face, scaled.points, scaled.face, new_height);
  // The controls' new fonts may ask for more room than the rescale gave.
  keep_within_work_area(window);
  return scale_factor(new_height, old_height);
}

double StandardizeFormFont(QWidget* window) {
  if (!window) return 1.0;
  const SystemDialogFont system = desktop_font();
  const double factor = StandardizeFormFont(window, system.face, system.height);
  // Tool bars and pop-up menus are windows or draw themselves; hand them the
  // window's font explicitly.
  const QFont font = window->font();
  for (QToolBar* bar : window->findChildren<QToolBar*>()) bar->setFont(font);
  for (QMenu* menu : window->findChildren<QMenu*>()) menu->setFont(font);
  return factor;
}

void give_dialog_font(QWidget* window) {
  if (!window) return;
  const SystemDialogFont system = desktop_font();
  const double dpi = dpi_of(window);
  const DialogFont now = dialog_font_of(window->font(), dpi);
  ApplyDialogFontToTree(window, system.face, now.points, now.face,
                        standard_font_height(system.height, font_height_adjustment(), dpi));
}

platform::DialogFontRule dialog_font_rule() {
  return [](QWidget* dialog) { return StandardizeFormFont(dialog); };
}
