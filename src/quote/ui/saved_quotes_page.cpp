/*
 * Builds the saved-quotes list page: a read-only table over `td`, seen through MemTableModel and
 * SavedQuotesProxy, with a search row under it and a column holding the open and delete buttons.
 * Typed text waits on a single-shot timer, then apply_search hands it to the proxy, which keeps
 * the rows whose "nazwa" or "data_wpr" text contains it. After every reset, layout change, row
 * removal or search, apply_columns hides the other columns, resizes "nazwa" and puts the current
 * index on the first row if none is set. The proxy's current_row follows the view's current row
 * and drives the marker in the vertical header.
 */
#include "quote/ui/saved_quotes_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/memtable/memtable.h"
#include "data/memtable/memtable_model.h"

namespace {

// The list's two visible columns and their widths, which the automatic
// widths keep in proportion.
constexpr int kNazwaWidth = 150;
constexpr int kDataWidth = 70;

// Builds one of the page's tool buttons: a standard style icon drawn at 24 px in a fixed 36 by 37
// button, auto-raised so its frame shows only on hover.
QToolButton* page_button(QWidget* parent, const QString& name, const QString& hint, QStyle::StandardPixmap glyph) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  b->setIcon(parent->style()->standardIcon(glyph));
  b->setIconSize(QSize(24, 24));
  b->setFixedSize(36, 37);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

// Between the list and `td`: the search filter over the two shown columns,
// their captions, and the row indicator that marks the current row.
class SavedQuotesProxy : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  // Set by the page to `td`; while it is null every row passes the filter and the horizontal
  // captions are empty.
  MemTable* table = nullptr;
  // A proxy row, not a row of `td`; -1 means no row shows the marker.
  int current_row = -1;

  // The text is trimmed, so text of only spaces clears the filter; invalidateFilter runs
  // filterAcceptsRow again for every source row.
  void set_search(const QString& text) {
    search_ = text.trimmed();
    invalidateFilter();
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return QSortFilterProxyModel::headerData(section, orientation, role);
    // Only the current row gets the marker and every other row gets an empty caption, which keeps
    // the narrow header blank.
    if (orientation == Qt::Vertical) return section == current_row ? QStringLiteral("▸") : QString();
    const QString name = table && section >= 0 && section < table->column_count()
                             ? table->columns()[static_cast<size_t>(section)].name
                             : QString();
    // The two shown columns get display captions, and any other column keeps its raw name
    // (apply_columns hides those columns).
    if (name.compare(u"nazwa", Qt::CaseInsensitive) == 0) return QStringLiteral("Nazwa");
    if (name.compare(u"data_wpr", Qt::CaseInsensitive) == 0) return QStringLiteral("Data");
    return name;
  }

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& parent) const override {
    if (search_.isEmpty() || !table) return true;
    // A row passes when either column's displayed text contains the search, ignoring case, so
    // "kow" finds "Kowalski"; a column missing from `td` is skipped, so with neither column
    // present every row is dropped.
    for (const char16_t* column : {u"nazwa", u"data_wpr"}) {
      const int c = table->column_index(column);
      if (c < 0) continue;
      // Compares the text the source model displays, so dates match in the form the list shows
      // them.
      const QString shown = sourceModel()->index(source_row, c, parent).data(Qt::DisplayRole).toString();
      if (shown.contains(search_, Qt::CaseInsensitive)) return true;
    }
    return false;
  }

 private:
  QString search_;
};

SavedQuotesPage::SavedQuotesPage(MemTable* td, QWidget* parent)
    : QWidget(parent),
      td_(td),
      model_(new MemTableModel(td, this)),
      proxy_(new SavedQuotesProxy(this)),
      search_timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("saved_quotes_page"));
  // The table is set before the source model, so the captions and the filter have it as soon as
  // the proxy has rows.
  proxy_->table = td;
  proxy_->setSourceModel(model_);

  v_dane = new QTableView(this);
  v_dane->setObjectName(QStringLiteral("v_dane"));
  v_dane->setModel(proxy_);
  v_dane->setSelectionBehavior(QAbstractItemView::SelectRows);
  v_dane->setSelectionMode(QAbstractItemView::SingleSelection);
  // The list never edits anything; opening a quote goes through open_requested.
  v_dane->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v_dane->setSortingEnabled(false);
  v_dane->setWordWrap(false);
  v_dane->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Each row is the font's line height plus 8 px, and the 14 px vertical header has room for the
  // marker only.
  v_dane->verticalHeader()->setDefaultSectionSize(v_dane->fontMetrics().height() + 8);
  v_dane->verticalHeader()->setFixedWidth(14);
  v_dane->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  v_dane->horizontalHeader()->setStretchLastSection(true);
  v_dane->horizontalHeader()->setHighlightSections(false);
  // The selection shows only while the list has the focus (see eventFilter).
  focused_palette_ = v_dane->palette();
  unfocused_palette_ = focused_palette_;
  // Both groups are changed because a view is drawn with the Inactive group while its window is
  // not active; painting the highlight in the base colour and its text in the text colour makes a
  // selected row look unselected.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    unfocused_palette_.setColor(group, QPalette::Highlight, focused_palette_.color(group, QPalette::Base));
    unfocused_palette_.setColor(group, QPalette::HighlightedText, focused_palette_.color(group, QPalette::Text));
  }
  v_dane->setPalette(unfocused_palette_);
  // The view itself receives the focus events, and its viewport receives the resize events that
  // fit_columns needs.
  v_dane->installEventFilter(this);
  v_dane->viewport()->installEventFilter(this);

  auto* search_panel = new QWidget(this);
  search_panel->setObjectName(QStringLiteral("search_panel"));
  auto* search_row = new QHBoxLayout(search_panel);
  search_row->setContentsMargins(0, 2, 0, 0);
  search_edit = new QLineEdit(search_panel);
  search_edit->setObjectName(QStringLiteral("search_edit"));
  search_edit->setPlaceholderText(QStringLiteral("Szukaj ..."));
  search_button = new QPushButton(QStringLiteral("Szukaj"), search_panel);
  clear_button = new QPushButton(QStringLiteral("Wyczyść"), search_panel);
  search_row->addWidget(search_edit, 1);
  search_row->addWidget(search_button);
  search_row->addWidget(clear_button);

  auto* list_column = new QVBoxLayout();
  list_column->setContentsMargins(0, 0, 0, 0);
  list_column->addWidget(v_dane, 1);
  list_column->addWidget(search_panel);

  auto* buttons = new QWidget(this);
  buttons->setFixedWidth(48);
  auto* button_column = new QVBoxLayout(buttons);
  button_column->setContentsMargins(6, 4, 6, 4);
  btn_open = page_button(buttons, QStringLiteral("btn_open"), QStringLiteral("Wczytaj dane"),
                         QStyle::SP_DialogOpenButton);
  btn_del = page_button(buttons, QStringLiteral("btn_del"), QStringLiteral("Usuń rekord danych"),
                        QStyle::SP_TrashIcon);
  button_column->addWidget(btn_open);
  button_column->addWidget(btn_del);
  button_column->addStretch();

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->addLayout(list_column, 1);
  row->addWidget(buttons);

  search_timer_->setSingleShot(true);
  search_timer_->setInterval(kSearchDelayMs);
  connect(search_timer_, &QTimer::timeout, this, &SavedQuotesPage::apply_search);
  // Each change of the text restarts the single-shot timer, so the filter runs once,
  // kSearchDelayMs (300 ms) after the last keystroke.
  connect(search_edit, &QLineEdit::textChanged, search_timer_, qOverload<>(&QTimer::start));
  connect(search_button, &QPushButton::clicked, this, &SavedQuotesPage::apply_search);
  // Clearing filters at once instead of waiting for the timer that clear() restarted; apply_search
  // stops that timer.
  connect(clear_button, &QPushButton::clicked, this, [this] {
    search_edit->clear();
    apply_search();
  });

  connect(btn_open, &QToolButton::clicked, this, &SavedQuotesPage::open_requested);
  connect(btn_del, &QToolButton::clicked, this, &SavedQuotesPage::delete_requested);
  connect(v_dane, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // A double-click on the empty space below the rows gives an invalid index and does nothing.
    if (index.isValid()) emit open_requested();
  });
  connect(v_dane->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // Every vertical section is reported as changed because the row that held the old
            // marker is not stored; qMax keeps the range at 0..0 when the list is empty.
            proxy_->current_row = current.isValid() ? current.row() : -1;
            emit proxy_->headerDataChanged(Qt::Vertical, 0, qMax(0, proxy_->rowCount() - 1));
          });
  // A reloaded or filtered list starts on its first row, as a data grid does.
  connect(proxy_, &QAbstractItemModel::modelReset, this, &SavedQuotesPage::apply_columns);
  connect(proxy_, &QAbstractItemModel::layoutChanged, this, &SavedQuotesPage::apply_columns);
  connect(proxy_, &QAbstractItemModel::rowsRemoved, this, &SavedQuotesPage::apply_columns);
  // Runs once here so the columns are set up before any model signal arrives.
  apply_columns();
}

void SavedQuotesPage::apply_search() {
  // Stopping the timer keeps a pending timeout from filtering a second time.
  search_timer_->stop();
  proxy_->set_search(search_edit->text());
  apply_columns();
}

int SavedQuotesPage::current_table_row() const {
  const QModelIndex current = v_dane->currentIndex();
  if (!current.isValid()) return -1;
  // Mapped through the proxy because filtering shifts rows: when `td` rows 0 and 1 are filtered
  // out, list row 0 is `td` row 2.
  return proxy_->mapToSource(current).row();
}

void SavedQuotesPage::apply_columns() {
  // Bounded by both counts, so the loop reads only columns that exist in both the proxy and `td`.
  for (int c = 0; c < qMin(proxy_->columnCount(), td_->column_count()); ++c) {
    const QString name = td_->columns()[static_cast<size_t>(c)].name;
    v_dane->setColumnHidden(c, name.compare(u"nazwa", Qt::CaseInsensitive) != 0 &&
                                   name.compare(u"data_wpr", Qt::CaseInsensitive) != 0);
  }
  fit_columns();
  // When there is no "nazwa" column, column_index is negative and qMax picks column 0, which may
  // be one of the hidden columns.
  if (!v_dane->currentIndex().isValid() && proxy_->rowCount() > 0) {
    const int nazwa = td_->column_index(u"nazwa");
    v_dane->setCurrentIndex(proxy_->index(0, qMax(0, nazwa)));
  }
  // Also set here because currentRowChanged fires only when the row actually changes.
  proxy_->current_row = v_dane->currentIndex().isValid() ? v_dane->currentIndex().row() : -1;
}

void SavedQuotesPage::fit_columns() {
  const int nazwa = td_->column_index(u"nazwa");
  // Without a "nazwa" column no width is set.
  if (nazwa < 0) return;
  const int width = v_dane->viewport()->width();
  // "nazwa" gets 150/220 of the viewport width, with integer division, so a 440 px viewport gives
  // it 300 px.
  v_dane->setColumnWidth(nazwa, width * kNazwaWidth / (kNazwaWidth + kDataWidth));
}

bool SavedQuotesPage::eventFilter(QObject* watched, QEvent* event) {
  // The event is always passed on afterwards, so the view still handles its own resizes and focus
  // changes.
  if (watched == v_dane->viewport() && event->type() == QEvent::Resize) fit_columns();
  if (watched == v_dane && event->type() == QEvent::FocusIn) v_dane->setPalette(focused_palette_);
  if (watched == v_dane && event->type() == QEvent::FocusOut) v_dane->setPalette(unfocused_palette_);
  return QWidget::eventFilter(watched, event);
}
