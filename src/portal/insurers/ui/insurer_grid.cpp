/*
 * Shows an insurer table as a grid of three visible bands and turns mouse input into edits of that
 * table. The table is wrapped in a MemTableModel, an InsurerSortProxy sits over it, and
 * InsurerGridDelegate paints every cell. Columns are found by header name, ignoring case, and raw
 * stored values are read from sibling cells of the same row. The slider geometry helpers are
 * shared by painting and hit testing, so a press lands where the slider is drawn. A left press
 * either starts a slider drag, which writes wait2 on press, move and release, or flips the row's
 * tick and emits ticks_changed.
 */
#include "portal/insurers/ui/insurer_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

#include "data/memtable/memtable.h"
#include "data/memtable/memtable_model.h"
#include "portal/insurers/insurer_grid_sort.h"
#include "portal/insurers/insurer_list.h"
#include "platform/ui/dialog_font.h"

namespace portal {

namespace {

// Header text is the only way columns are identified in this grid; without a model the name is
// empty, so it matches none of the band names.
QString column_name(const QAbstractItemModel* model, int column) {
  return model ? model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

// Linear scan on every call, so each paint, size hint and hit test makes one pass over the
// columns; the first case-insensitive match wins, and no match gives -1.
int column_of(const QAbstractItemModel* model, const QString& name) {
  if (!model) return -1;
  for (int c = 0; c < model->columnCount(); ++c)
    if (column_name(model, c).compare(name, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

// The stored value of column `name` in the row of `index`.
QVariant row_value(const QModelIndex& index, const QString& name) {
  const int column = column_of(index.model(), name);
  if (column < 0) return {};
  // Reads the raw stored value rather than the display text, so a premium comes back as a number
  // and a logo as bytes; an unknown column gives an invalid QVariant, which reads as false, empty
  // or 0.
  return index.siblingAtColumn(column).data(MemTableModel::kRawValueRole);
}

// The three bands are drawn in the cells of these columns; the other columns
// of the table are hidden.
const QString kTickColumn = QStringLiteral("tak");
const QString kLogoColumn = QStringLiteral("logo");
const QString kResultColumn = QStringLiteral("oc");

}  // namespace

QString premium_text(const QVariant& oc) {
  // A missing value, a null value and (below) NaN or infinity all leave the cell empty rather than
  // showing 0,00.
  if (!oc.isValid() || oc.isNull()) return {};
  const double value = oc.toDouble();
  if (!std::isfinite(value)) return {};
  // Every thousand is grouped, also in four-digit amounts, with the no-break
  // space that Polish money texts use; the decimals follow a comma.
  QString digits = QLocale::c().toString(std::fabs(value), 'f', 2);
  // The C locale always writes a point and never a group separator, and fabs removed any minus, so
  // `digits` is only digits around one point; 1234567.5 gives "1234567.50".
  const qsizetype point = digits.indexOf(u'.');
  QString whole = digits.left(point);
  // Inserts from the right every three digits: for "1234567" the spaces go in at 4 and then 1,
  // giving 1 234 567; a whole part of three digits or fewer gets none because `at` starts at 0 or
  // below.
  for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, QChar(0x00A0));
  // The sign is taken from the value but dropped when the rounded text is zero, so -0.004 shows as
  // 0,00 and not -0,00.
  const bool negative = value < 0 && digits != QLatin1String("0.00");
  return (negative ? QStringLiteral("-") : QString()) + whole + u',' + digits.mid(point + 1);
}

// A 40-pixel band starting 3 pixels below the cell top, as wide as the cell; it ends at 43,
// leaving 5 pixels above the slider at 48.
QRect logo_rect(const QRect& cell) { return QRect(cell.left(), cell.top() + 3, cell.width(), 40); }

QRect speed_slider_rect(const QRect& cell) {
  // The slider is centred and narrows to the cell width when the cell is narrower than
  // kSpeedSliderWidth.
  const int width = std::min(kSpeedSliderWidth, cell.width());
  return QRect(cell.left() + (cell.width() - width) / 2, cell.top() + 48, width, 20);
}

int speed_at(int x, const QRect& slider) {
  // With a width of 1, the divisor below would be zero.
  if (slider.width() <= 1) return kMinSpeed;
  // The fraction is 0 at the slider's left pixel and 1 at its right pixel; points outside are
  // clamped to the ends. With a 70-pixel slider and speeds 0..10, x at left+35 gives 35/69 ≈
  // 0.507, rounded to 5, so the speed is 10 - 5 = 5.
  const double fraction = std::clamp(double(x - slider.left()) / double(slider.width() - 1), 0.0, 1.0);
  // Larger values at the left end.
  return kMaxSpeed - static_cast<int>(std::lround(fraction * (kMaxSpeed - kMinSpeed)));
}

// ---------------------------------------------------------------- delegate

namespace {

// The resolution the grid is drawn at.
double dpi_of(const QWidget* widget) { return widget ? widget->logicalDpiY() : 96.0; }

// Two pixels of padding on each side; sizeHint measures the wrap in this same rectangle, so the
// measured height matches what paint_result draws.
QRect result_area(const QRect& cell) { return cell.adjusted(2, 0, -2, 0); }

}  // namespace

QFont premium_font(const QFont& grid_font, double dpi) {
  QFont font = platform::font_changed_by_points(grid_font, 2, dpi);
  font.setBold(true);
  return font;
}

QFont vehicle_font(const QFont& grid_font, double dpi) { return platform::font_changed_by_points(grid_font, -2, dpi); }

InsurerGridDelegate::InsurerGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QSize InsurerGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  int height = kInsurerRowHeight;
  // Only the result cell can ask for more than the fixed height. A width above 4 keeps
  // result_area's width positive for the wrap measurement.
  if (column_name(index.model(), index.column()).compare(kResultColumn, Qt::CaseInsensitive) == 0 &&
      option.rect.width() > 4) {
    const QString pojazd = row_value(index, QStringLiteral("pojazd")).toString();
    if (!pojazd.isEmpty()) {
      const QFontMetrics metrics(vehicle_font(option.font, dpi_of(option.widget)));
      // Measured against an effectively unbounded height, so only the width limits the wrapped
      // text.
      const QRect text = metrics.boundingRect(QRect(0, 0, result_area(option.rect).width(), 1 << 20),
                                              Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, pojazd);
      // Premium band, the 1-pixel gap that paint_result leaves, the text and 4 pixels of margin;
      // three 14-pixel lines give 34 + 1 + 42 + 4 = 81.
      height = std::max(height, kPremiumHeight + 1 + text.height() + 4);
    }
  }
  size.setHeight(height);
  return size;
}

void InsurerGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  painter->save();
  // Filled with the base colour, not the selection or focus colour, so the current row looks like
  // every other row.
  painter->fillRect(option.rect, option.palette.base());
  const QString name = column_name(index.model(), index.column());
  if (name.compare(kTickColumn, Qt::CaseInsensitive) == 0)
    paint_tick(painter, option, index);
  else if (name.compare(kLogoColumn, Qt::CaseInsensitive) == 0)
    paint_logo(painter, option, index);
  else if (name.compare(kResultColumn, Qt::CaseInsensitive) == 0)
    paint_result(painter, option, index);
  // The 1-pixel row separator.
  painter->setPen(option.palette.color(QPalette::Mid));
  // Drawn last, so the separator stays on top of the band content.
  painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
  painter->restore();
}

void InsurerGridDelegate::paint_tick(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  QStyleOptionButton box;
  // The state comes from the stored tak value, not from the item's check state.
  box.state = QStyle::State_Enabled | (row_value(index, kTickColumn).toBool() ? QStyle::State_On : QStyle::State_Off);
  const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
  // Asks the style only for the indicator's size, then centres an indicator of that size in the
  // cell.
  box.rect = QRect(option.rect.center() - QPoint(indicator.width() / 2, indicator.height() / 2), indicator.size());
  style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

void InsurerGridDelegate::paint_logo(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  QPixmap logo;
  const QByteArray png = row_value(index, kLogoColumn).toByteArray();
  // A missing or unreadable picture leaves the logo area blank, but the slider below is still
  // drawn.
  if (!png.isEmpty() && logo.loadFromData(png)) {
    const QRect place = logo_rect(option.rect);
    // Scaled to fit the logo area, keeping its proportions, then centred both ways.
    const QPixmap scaled = logo.scaled(place.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter->drawPixmap(place.left() + (place.width() - scaled.width()) / 2,
                        place.top() + (place.height() - scaled.height()) / 2, scaled);
  }
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  QStyleOptionSlider slider;
  slider.rect = speed_slider_rect(option.rect);
  slider.orientation = Qt::Horizontal;
  slider.minimum = kMinSpeed;
  slider.maximum = kMaxSpeed;
  slider.singleStep = 1;
  slider.pageStep = 1;
  slider.tickPosition = QSlider::NoTicks;
  slider.upsideDown = true;  // larger values at the left end
  // An invalid wait2 reads as 0, and any stored value is clamped into the slider's range so the
  // handle is never drawn off the groove.
  slider.sliderPosition = slider.sliderValue =
      std::clamp(static_cast<int>(row_value(index, QStringLiteral("wait2")).toLongLong()), kMinSpeed, kMaxSpeed);
  slider.state = QStyle::State_Enabled | QStyle::State_Horizontal;
  slider.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
  style->drawComplexControl(QStyle::CC_Slider, &slider, painter, widget);
}

void InsurerGridDelegate::paint_result(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  const QRect cell = result_area(option.rect);
  const QRect premium(cell.left(), cell.top(), cell.width(), kPremiumHeight);
  // Starts one pixel under the premium band and takes the rest of the cell, the height that
  // sizeHint asked for.
  const QRect vehicle(cell.left(), premium.bottom() + 1, cell.width(), cell.bottom() - premium.bottom() - 1);
  painter->setPen(option.palette.color(QPalette::Text));
  const double dpi = dpi_of(option.widget);
  painter->setFont(premium_font(option.font, dpi));
  painter->drawText(premium, Qt::AlignCenter, premium_text(row_value(index, kResultColumn)));
  painter->setFont(vehicle_font(option.font, dpi));
  painter->drawText(vehicle, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                    row_value(index, QStringLiteral("pojazd")).toString());
}

// ---------------------------------------------------------------- grid

InsurerGrid::InsurerGrid(MemTable* ttu, QWidget* parent) : QTableView(parent), ttu_(ttu) {
  model_ = new MemTableModel(ttu, this);
  proxy_ = new InsurerSortProxy(this);
  proxy_->setSourceModel(model_);
  delegate_ = new InsurerGridDelegate(this);
  // The view shows the proxy, so view rows are not table rows; table_row_at and set_speed_from map
  // them back.
  setModel(proxy_);
  setItemDelegate(delegate_);

  horizontalHeader()->hide();
  verticalHeader()->hide();
  // Rows are as high as their content: at least the logo and the slider,
  // more for a long vehicle description.
  verticalHeader()->setMinimumSectionSize(kInsurerRowHeight);
  verticalHeader()->setDefaultSectionSize(kInsurerRowHeight);
  // Fixed mode stops the user from dragging row heights; heights change only through
  // resizeRowsToContents.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setShowGrid(false);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setWordWrap(true);

  // Columns are hidden and sized again whenever the set of columns can change.
  connect(proxy_, &QAbstractItemModel::modelReset, this, &InsurerGrid::apply_columns);
  connect(proxy_, &QAbstractItemModel::columnsInserted, this, &InsurerGrid::apply_columns);
  // A new result or a re-sort may change what a row has to show.
  const auto fit_rows = [this] { resizeRowsToContents(); };
  // Queued, so row sizing runs in a later event-loop pass, after the view has handled the model
  // change itself.
  connect(proxy_, &QAbstractItemModel::modelReset, this, fit_rows, Qt::QueuedConnection);
  connect(proxy_, &QAbstractItemModel::layoutChanged, this, fit_rows, Qt::QueuedConnection);
  connect(proxy_, &QAbstractItemModel::rowsInserted, this, fit_rows, Qt::QueuedConnection);
  connect(proxy_, &QAbstractItemModel::dataChanged, this, fit_rows, Qt::QueuedConnection);
  // Also run once now, for a table that already has its columns.
  apply_columns();
}

void InsurerGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // The description wraps at the new width.
  resizeRowsToContents();
}

void InsurerGrid::apply_columns() {
  QHeaderView* header = horizontalHeader();
  for (int c = 0; c < proxy_->columnCount(); ++c) {
    const QString name = column_name(proxy_, c);
    const bool tick = name.compare(kTickColumn, Qt::CaseInsensitive) == 0;
    const bool logo = name.compare(kLogoColumn, Qt::CaseInsensitive) == 0;
    const bool result = name.compare(kResultColumn, Qt::CaseInsensitive) == 0;
    // Every column other than tick, logo and result is hidden. The first two get fixed widths and
    // the result stretches over the rest, which is why the horizontal scroll bar is kept off.
    setColumnHidden(c, !(tick || logo || result));
    if (tick) {
      header->setSectionResizeMode(c, QHeaderView::Fixed);
      header->resizeSection(c, kCheckBandWidth);
    } else if (logo) {
      header->setSectionResizeMode(c, QHeaderView::Fixed);
      header->resizeSection(c, kLogoBandWidth);
    } else if (result) {
      header->setSectionResizeMode(c, QHeaderView::Stretch);
    }
  }
}

int InsurerGrid::table_row_at(int view_row) const {
  // View rows out of range give -1 instead of an invalid mapping.
  if (view_row < 0 || view_row >= proxy_->rowCount()) return -1;
  return proxy_->mapToSource(proxy_->index(view_row, 0)).row();
}

void InsurerGrid::focus_first_row() {
  if (proxy_->rowCount() == 0) return;
  const int column = column_of(proxy_, kResultColumn);
  // Prefers the result column of the first row; with no such column, column 0.
  setCurrentIndex(proxy_->index(0, std::max(column, 0)));
}

void InsurerGrid::toggle_view_row(int view_row) {
  const int row = table_row_at(view_row);
  if (row < 0 || !ttu_) return;
  // The catalogue callback is optional; when it is unset or answers nullptr, toggle_tak receives
  // nullptr as its store.
  toggle_tak(*ttu_, row, catalogue ? catalogue() : nullptr);
  emit ticks_changed();
}

bool InsurerGrid::set_speed_from(const QPoint& pos) {
  if (!dragging_.isValid() || !ttu_) return false;
  // The slider is recomputed from the dragged cell's current rectangle on every call, so a scroll
  // or row resize during the drag is followed.
  const QRect slider = speed_slider_rect(visualRect(dragging_));
  // dragging_ is a persistent proxy index, so it survives a re-sort; mapping it gives the table
  // row that receives wait2.
  const int row = proxy_->mapToSource(dragging_).row();
  if (row < 0) return false;
  ttu_->set_value(row, u"wait2", speed_at(pos.x(), slider));
  return true;
}

void InsurerGrid::mousePressEvent(QMouseEvent* event) {
  // The grid does no default click processing: a click only ticks.
  const QPoint pos = event->position().toPoint();
  const QModelIndex index = indexAt(pos);
  // Accepted without calling the base class, so no selection, current-index change or editing
  // happens on a press.
  event->accept();
  if (!index.isValid() || event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const bool on_logo = column_name(proxy_, index.column()).compare(kLogoColumn, Qt::CaseInsensitive) == 0;
  // The hit area is the slider grown by 4 pixels on each side and 2 above and below, so a press
  // just past either end still starts a drag.
  if (on_logo && speed_slider_rect(visualRect(index)).adjusted(-4, -2, 4, 2).contains(pos)) {
    dragging_ = index;
    // Set at once, so a plain click on the slider sets the speed without any movement.
    set_speed_from(pos);
    return;
  }
  toggle_view_row(index.row());
}

void InsurerGrid::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  // Without a drag, moves are ignored entirely; the base view gets none of them.
  if (dragging_.isValid()) set_speed_from(event->position().toPoint());
}

void InsurerGrid::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (dragging_.isValid()) set_speed_from(event->position().toPoint());
  // Any button release ends the drag.
  dragging_ = QPersistentModelIndex();
}

// A double click is two clicks: the second press ticks back.
void InsurerGrid::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

}  // namespace portal
