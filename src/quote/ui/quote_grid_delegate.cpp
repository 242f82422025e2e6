/*
 * Builds, fills and reads the editors of the quote grid's value cells. It picks each editor from
 * the kQuoteGridRows entry at the cell's row and tags the widget with that row index in a dynamic
 * property, so that calls which get only the widget (setEditorData, setModelData,
 * holds_valid_value, the event filter) find the row again. Rows with posts_at_once connect their
 * editor's change signal to post_now, which emits commitData at once; other rows are written when
 * the view closes the editor. The event filter keeps an editor whose text makes no value open and
 * reports it with invalid_value, and turns Enter into a commit and a move to the next item. A
 * second property marks editors whose record was replaced, so that nothing is written from them
 * and the filter stops holding them.
 */
#include "quote/ui/quote_grid_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "data/date_serial.h"
#include "data/memtable/memtable.h"
#include "quote/fuel_names.h"
#include "quote/ui/quote_grid_cells.h"
#include "quote/ui/quote_grid_editors.h"
#include "quote/ui/quote_grid_model.h"
#include "quote/vehicle_kinds.h"
#include "quote/vin.h"

using quote::EditorKind;

namespace {

// Dynamic property holding the editor's grid row index. Its presence is also what marks a widget
// as a grid editor for editor_of.
const char* const kRowProperty = "quote_grid_row";
// Set to true only by mark_stale. setModelData, may_leave and eventFilter read it to let such an
// editor close without writing.
const char* const kStaleProperty = "quote_grid_stale";

// Null for an invalid index or a row outside kQuoteGridRows. Category rows are returned too, so
// callers check is_category themselves.
const quote::QuoteGridRow* row_of(const QModelIndex& index) {
  if (!index.isValid() || index.row() < 0 || index.row() >= quote::kQuoteGridRowCount) return nullptr;
  return &quote::kQuoteGridRows[static_cast<size_t>(index.row())];
}

// Null for a widget that createEditor did not make, because it has no row property, or for a
// stored index outside the table.
const quote::QuoteGridRow* row_of_editor(const QWidget* editor) {
  const QVariant v = editor->property(kRowProperty);
  if (!v.isValid()) return nullptr;
  const int i = v.toInt();
  if (i < 0 || i >= quote::kQuoteGridRowCount) return nullptr;
  return &quote::kQuoteGridRows[static_cast<size_t>(i)];
}

// The most characters the record keeps in the row's text column.
int text_size_of(const QModelIndex& index, const quote::QuoteGridRow& row) {
  // Falls back to memtable::kTextSize when the model is not a QuoteGridModel, has no table or
  // lacks the column, or when the column is not text or has no positive size. For example, a text
  // column of size 30 gives a limit of 30.
  const auto* model = qobject_cast<const QuoteGridModel*>(index.model());
  const MemTable* tt = model ? model->table() : nullptr;
  const memtable::Column* column = tt ? tt->column(row.column_name()) : nullptr;
  return column && column->type == memtable::ColumnType::Text && column->size > 0 ? column->size
                                                                                   : memtable::kTextSize;
}

// The grid editor a widget belongs to (itself or an ancestor), or nullptr.
QWidget* editor_of(QObject* object) {
  // Walks up the parents, so an event on a combo's own line edit, which has no row property, is
  // traced to the combo that carries it.
  for (QObject* o = object; o; o = o->parent()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && w->property(kRowProperty).isValid()) return w;
  }
  return nullptr;
}

// The width of one of the grid's line editors in `font` that shows `text`
// whole with its first character in view. A line editor scrolls its text
// once the text and the cursor's pixel after it pass its inner width (two
// pixels in from its contents each side); its frame is what its style puts
// around that.
int line_editor_width_for(const QFont& font, const QString& text) {
  // A throwaway line edit, polished so that its style and font are applied before anything is
  // measured.
  QLineEdit probe;
  probe.setFont(font);
  probe.ensurePolished();
  QStyle* style = probe.style();
  QStyleOptionFrame option;
  option.initFrom(&probe);
  option.rect = probe.contentsRect();
  // With the frame off, the style gets no frame width to add.
  option.lineWidth = probe.hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &probe) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
  const QFontMetrics metrics(probe.font());
  // The text's advance, plus one pixel for the cursor after it, plus two pixels on each side. For
  // example, a text 100 pixels wide gives an inner width of 105.
  const int inner = metrics.horizontalAdvance(text) + 1 + 2 * 2;
  // The style adds its frame and padding around the inner size, which gives the editor's outer
  // width.
  return style->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, metrics.height()), &probe).width();
}

}  // namespace

QuoteGridDelegate::QuoteGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// commitData is a non-const signal, while the lambdas in the const createEditor reach the delegate
// only through a cast pointer. The view answers the signal by calling setModelData on the editor.
void QuoteGridDelegate::post_now(QWidget* editor) const {
  emit const_cast<QuoteGridDelegate*>(this)->commitData(editor);
}

// Returns null for category rows and for rows outside the table, so the view opens no editor
// there.
QWidget* QuoteGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  const quote::QuoteGridRow* row = row_of(index);
  if (!row || row->is_category()) return nullptr;
  QWidget* editor = nullptr;
  auto* self = const_cast<QuoteGridDelegate*>(this);
  // Only the change signals below depend on this flag. Without it, a row is written only when the
  // cell is left.
  const bool at_once = row->posts_at_once;
  switch (row->editor) {
    case EditorKind::Category:
      return nullptr;
    case EditorKind::Text:
    case EditorKind::UpperText: {
      auto* e = new QLineEdit(parent);
      // Limits typing to what the record's column can hold.
      e->setMaxLength(text_size_of(index, *row));
      if (row->editor == EditorKind::UpperText) make_upper_case(e);
      editor = e;
      break;
    }
    case EditorKind::Date: {
      auto* e = new NullableDateEdit(parent);
      // date_edited fires only for empty text, a whole valid date or a calendar pick, so a
      // half-typed date never posts.
      if (at_once) connect(e, &NullableDateEdit::date_edited, self, [self, e] { self->post_now(e); });
      editor = e;
      break;
    }
    case EditorKind::Spin: {
      auto* e = new NullableSpinBox(parent);
      // valueChanged fires on every typed digit and on each step. Refreshes from setEditorData do
      // not post, because that function blocks the editor's signals.
      if (at_once) connect(e, &QSpinBox::valueChanged, self, [self, e] { self->post_now(e); });
      editor = e;
      break;
    }
    case EditorKind::VehicleKind: {
      auto* e = new QComboBox(parent);
      // Each item carries its kind code as data; setModelData stores that code, not the shown
      // name.
      for (int code : quote::vehicle_kind_combo_order()) e->addItem(quote::vehicle_type_name(code), code);
      // Lets the open list show kVehicleKindCount items before it scrolls.
      e->setMaxVisibleItems(quote::kVehicleKindCount);
      if (at_once) connect(e, &QComboBox::activated, self, [self, e] { self->post_now(e); });
      editor = e;
      break;
    }
    case EditorKind::Fuel: {
      auto* e = new QComboBox(parent);
      // Editable, so a fuel name outside the list can be typed. NoInsert keeps typed names out of
      // the list.
      e->setEditable(true);
      e->setInsertPolicy(QComboBox::NoInsert);
      e->lineEdit()->setMaxLength(text_size_of(index, *row));
      e->addItems(quote::fuel_names());
      // Starts with nothing picked, so the edit field is empty until setEditorData fills it.
      e->setCurrentIndex(-1);
      // currentTextChanged fires on each typed character as well as on a pick from the list.
      if (at_once) connect(e, &QComboBox::currentTextChanged, self, [self, e] { self->post_now(e); });
      editor = e;
      break;
    }
    case EditorKind::Calc: {
      auto* e = new DecimalEdit(parent);
      // Kw only for the column mockw. Any other column gets Km, but the value is used only when
      // is_power holds.
      const quote::PowerColumn power =
          row->column_name() == u"mockw" ? quote::PowerColumn::Kw : quote::PowerColumn::Km;
      const bool is_power = row->column_name() == u"mockw" || row->column_name() == u"mockm";
      // textEdited comes only from the agent's typing, never from setText, so refreshing the
      // editor does not post. Text that is no number, such as a lone "-", is not posted.
      connect(e, &QLineEdit::textEdited, self, [self, e, at_once, is_power, power] {
        bool ok = false;
        DecimalEdit::parse(e->text(), &ok);
        if (!ok || !at_once) return;
        self->post_now(e);
        // Emitted after posting, so a handler sees the power already written to the record.
        if (is_power) emit self->power_edited(power);
      });
      editor = e;
      break;
    }
    case EditorKind::YesNo: {
      auto* e = new QComboBox(parent);
      e->addItem(QStringLiteral("NIE"), false);
      e->addItem(QStringLiteral("TAK"), true);
      if (at_once) connect(e, &QComboBox::activated, self, [self, e] { self->post_now(e); });
      editor = e;
      break;
    }
  }
  // Set after the switch, on every editor this function returns; each non-category case assigns
  // editor.
  editor->setProperty(kRowProperty, index.row());
  // Makes the editor paint its own background, so the cell's painted text does not show through
  // it.
  editor->setAutoFillBackground(true);
  // Keys typed into a combo's own line edit reach the combo's filter too.
  if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit())
    combo->lineEdit()->installEventFilter(self);
  return editor;
}

// Returns early for widgets without a row property. An invalid EditRole value stands for null and
// clears the editor.
void QuoteGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const quote::QuoteGridRow* row = row_of_editor(editor);
  if (!row) return;
  const QVariant v = index.data(Qt::EditRole);
  const bool null = !v.isValid();
  // Refreshing an editor must never look like an edit of the agent's.
  const QSignalBlocker quiet(editor);
  switch (row->editor) {
    case EditorKind::Category:
      break;
    case EditorKind::Text:
    case EditorKind::UpperText: {
      auto* e = static_cast<QLineEdit*>(editor);
      const QString t = null ? QString() : v.toString();
      // Calls setText only when the text differs, because setText moves the cursor and would
      // disturb text the agent is typing.
      if (e->text() != t) e->setText(t);
      break;
    }
    case EditorKind::Date: {
      auto* e = static_cast<NullableDateEdit*>(editor);
      // The record holds dates as serial numbers. A serial that gives no valid date shows as
      // empty.
      const QDate d = null ? QDate() : from_serial(v.toDouble());
      e->set_date(d.isValid() ? std::optional<QDate>(d) : std::nullopt);
      break;
    }
    case EditorKind::Spin: {
      auto* e = static_cast<NullableSpinBox*>(editor);
      const qint64 n = v.toLongLong();
      // kNull itself is the spin box's empty marker, and values above int's range cannot be shown,
      // so both clear the box. For example, 3000000000 gives an empty box.
      const bool fits = n > NullableSpinBox::kNull && n <= std::numeric_limits<int>::max();
      e->set_number(null || !fits ? std::nullopt : std::optional<int>(static_cast<int>(n)));
      break;
    }
    case EditorKind::VehicleKind:
    case EditorKind::YesNo: {
      auto* e = static_cast<QComboBox*>(editor);
      // Matches on item data: a bool for YesNo, an int code for VehicleKind. A value with no
      // matching item gives -1, which shows an empty combo.
      const int i = null ? -1 : e->findData(row->editor == EditorKind::YesNo ? QVariant(v.toBool()) : QVariant(int(v.toLongLong())));
      if (e->currentIndex() != i) e->setCurrentIndex(i);
      break;
    }
    case EditorKind::Fuel: {
      auto* e = static_cast<QComboBox*>(editor);
      const QString t = null ? QString() : v.toString();
      // A name in the list selects its item. Any other name clears the selection and puts the text
      // into the edit field.
      if (e->currentText() != t) {
        const int i = e->findText(t);
        e->setCurrentIndex(i);
        if (i < 0) e->setEditText(t);
      }
      break;
    }
    case EditorKind::Calc: {
      auto* e = static_cast<DecimalEdit*>(editor);
      // DecimalEdit::set_number keeps the agent's spelling when the text already reads as the same
      // number.
      e->set_number(null ? std::nullopt : std::optional<double>(v.toDouble()));
      break;
    }
  }
}

// An editor that is stale or has no row writes nothing. Each case leaves value as an invalid
// QVariant for empty input, which setEditorData reads back as empty.
void QuoteGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  const quote::QuoteGridRow* row = row_of_editor(editor);
  if (!row || editor->property(kStaleProperty).toBool()) return;
  QVariant value;
  switch (row->editor) {
    case EditorKind::Category:
      return;
    case EditorKind::Text:
    case EditorKind::UpperText: {
      const QString t = static_cast<QLineEdit*>(editor)->text();
      if (!t.isEmpty()) value = t;
      break;
    }
    case EditorKind::Date: {
      const std::optional<QDate> d = static_cast<NullableDateEdit*>(editor)->date();
      if (d && !d->isValid()) return;  // half-typed: keep what the record holds
      if (d) value = *d;
      break;
    }
    case EditorKind::Spin: {
      const std::optional<int> n = static_cast<NullableSpinBox*>(editor)->number();
      // Stored widened to qint64, the same width setEditorData reads back with toLongLong.
      if (n) value = QVariant::fromValue<qint64>(*n);
      break;
    }
    case EditorKind::VehicleKind: {
      const QVariant code = static_cast<QComboBox*>(editor)->currentData();
      // An empty combo (index -1) has no data, so the record gets the empty value.
      if (code.isValid()) value = QVariant::fromValue<qint64>(code.toInt());
      break;
    }
    case EditorKind::YesNo:
      // The bool data of NIE or TAK, or an invalid variant when nothing is picked.
      value = static_cast<QComboBox*>(editor)->currentData();
      break;
    case EditorKind::Fuel: {
      const QString t = static_cast<QComboBox*>(editor)->currentText();
      if (!t.isEmpty()) value = t;
      break;
    }
    case EditorKind::Calc: {
      bool ok = false;
      const std::optional<double> n = static_cast<DecimalEdit*>(editor)->number(&ok);
      // Text that is no number leaves the record as it is. The filter keeps such an editor open
      // instead.
      if (!ok) return;
      if (n) value = *n;
      break;
    }
  }
  model->setData(index, value, Qt::EditRole);
}

void QuoteGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const {
  // The editor covers the whole cell rectangle, not the style's text room.
  editor->setGeometry(option.rect);
}

QSize QuoteGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The height is fixed by grid_row_height, so every row is as tall as an open editor and opening
  // one does not change the row.
  return QSize(QStyledItemDelegate::sizeHint(option, index).width(), quote::grid_row_height(option.font));
}

QRect QuoteGridDelegate::text_rect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell(option);
  // Fills the text, font and alignment from the index, so the rectangle matches the one the cell
  // is painted with.
  initStyleOption(&cell, index);
  return quote::cell_text_rect(cell);
}

bool QuoteGridDelegate::text_is_cut(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell(option);
  initStyleOption(&cell, index);
  // An empty cell is never cut.
  if (cell.text.isEmpty()) return false;
  // Compares fractional advances, so a text 120.4 pixels wide in a 120-pixel room counts as cut.
  return QFontMetricsF(cell.font).horizontalAdvance(cell.text) > quote::cell_text_rect(cell).width();
}

bool QuoteGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
  // Only tooltip events are handled here; other help events go to the base delegate.
  if (!event || event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
  // The tooltip shows the display text, not the raw EditRole value.
  return quote::show_whole_text_tip(event, view, index.data(Qt::DisplayRole).toString(), text_is_cut(option, index));
}

// With no view, the application font is measured.
int QuoteGridDelegate::whole_vin_width(const QWidget* view) {
  const QFont font = view ? view->font() : QApplication::font();
  const QFontMetricsF metrics(font);
  // Seventeen of the widest character a VIN may hold: room for any VIN in
  // any face.
  QChar widest = u'0';
  // Starts from '0' and replaces it only with a strictly wider character, so ties keep the earlier
  // one.
  for (const char c : std::string_view(quote::kVinCharacters)) {
    const QChar character = QChar::fromLatin1(c);
    if (metrics.horizontalAdvance(character) > metrics.horizontalAdvance(widest)) widest = character;
  }
  const QString vin(quote::kVinLength, widest);
  // A pixel more than the text measures, so that rounding never cuts it.
  const int text_width = static_cast<int>(std::ceil(metrics.horizontalAdvance(vin))) + 1;
  const int in_cell = quote::cell_width_for_text(view, text_width);
  // The larger of the two widths, so the VIN shows whole both while painted and while edited.
  return std::max(in_cell, line_editor_width_for(font, vin));
}

// Only this sets the property. Once set, it stays for the editor's lifetime.
void QuoteGridDelegate::mark_stale(QWidget* editor) { editor->setProperty(kStaleProperty, true); }

// Editors of other kinds count as valid because any text they accept can be stored.
bool QuoteGridDelegate::holds_valid_value(const QWidget* editor) {
  const quote::QuoteGridRow* row = editor ? row_of_editor(editor) : nullptr;
  if (!row) return true;
  switch (row->editor) {
    case EditorKind::Date:
      return static_cast<const NullableDateEdit*>(editor)->text_is_valid();
    case EditorKind::Spin: {
      const auto* e = static_cast<const NullableSpinBox*>(editor);
      // hasAcceptableInput runs NullableSpinBox::validate on the current text, so a lone sign is
      // not valid.
      return e->hasAcceptableInput();
    }
    case EditorKind::Calc: {
      bool ok = false;
      static_cast<const DecimalEdit*>(editor)->number(&ok);
      return ok;
    }
    default:
      return true;
  }
}

bool QuoteGridDelegate::may_leave(QWidget* editor) {
  // A stale editor always leaves. Otherwise the check runs, and the signal is emitted only when
  // the editor is refused.
  if (editor->property(kStaleProperty).toBool() || holds_valid_value(editor)) return true;
  emit invalid_value(editor);
  return false;
}

bool QuoteGridDelegate::eventFilter(QObject* object, QEvent* event) {
  // For a stale editor, focus loss and key presses are returned unfiltered, which also skips the
  // base filter's commit on focus loss and Tab.
  if (QWidget* editor = editor_of(object); editor && editor->property(kStaleProperty).toBool()) {
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::KeyPress) return false;
  }
  if (event->type() == QEvent::FocusOut) {
    // Typed text that makes no value keeps its editor; the agent hears why,
    // unless the focus only went to another window or a pop-up.
    QWidget* editor = editor_of(object);
    if (editor && !holds_valid_value(editor) && !editor->property(kStaleProperty).toBool()) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) emit invalid_value(editor);
      // Swallowing the focus loss keeps the base filter from committing and closing the editor.
      // This holds even when no signal is sent, for example when the date calendar or a combo's
      // list takes the focus.
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keys that would close the editor and move on.
    const bool leaves = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab ||
                        key->key() == Qt::Key_Backtab;
    if (leaves) {
      QWidget* editor = editor_of(object);
      auto* combo = qobject_cast<QComboBox*>(editor);
      // While a combo's list is open, Enter picks an item rather than leaving the cell, so the
      // check is skipped.
      const bool list_open = combo && combo->view() && combo->view()->isVisible();
      // A refused key is swallowed, so the editor stays open on its text.
      if (editor && !list_open && !may_leave(editor)) return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (QWidget* editor = editor_of(object)) {
        if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->view() && combo->view()->isVisible())
          return QStyledItemDelegate::eventFilter(object, event);
        // Enter commits and closes with EditNextItem, so the agent moves to the next row, the same
        // way as with Tab.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
        return true;
      }
    }
    // Tab reaching a child of the editor, such as a combo's line edit. The base filter would take
    // the watched child for the editor, so the owning editor is committed and closed here instead.
    if (key->key() == Qt::Key_Tab && object != editor_of(object)) {
      if (QWidget* editor = editor_of(object)) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
        return true;
      }
    }
  }
  // Escape, Backtab and everything else fall to the base filter.
  return QStyledItemDelegate::eventFilter(object, event);
}
