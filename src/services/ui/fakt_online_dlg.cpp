/*
 * Builds the invoice list: the constructor lays out a grid, a navigator bar and two buttons, then
 * FormCreate fetches the customer's invoices into tt, wraps them in an InvoiceListModel, fixes the
 * window size and selects the first row. Navigator clicks, selection changes and model resets all
 * pass through move_to and update_navigator, which keep the current row and the "%1 z %2" label in
 * step. An invoice opens through the replaceable open_invoice hook, which by default runs a
 * Tdruk_dlg on the chosen row of tt. Each resize of the grid's viewport shares the width out among
 * the columns again.
 */
#include "services/ui/fakt_online_dlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "services/invoice_table.h"
#include "services/ui/druk_dlg.h"
#include "services/ui/invoice_list_model.h"

Tfakt_online_dlg::Tfakt_online_dlg(services::AppServerClient& server, const QString& customer_nr,
                                   const services::DialogFonts& fonts, QWidget* parent)
    : QDialog(parent), fonts_(fonts) {
  setObjectName(QStringLiteral("fakt_online_dlg"));
  // Its sizes are designed in this font; the dialog font grows them from it.
  setFont(platform::designed_window_font());
  setWindowTitle(QStringLiteral("Faktury"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  cxgrid1 = new QTableView(this);
  cxgrid1->setObjectName(QStringLiteral("cxgrid1"));
  cxgrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxgrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  cxgrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxgrid1->setWordWrap(true);
  cxgrid1->verticalHeader()->hide();
  cxgrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  cxgrid1->horizontalHeader()->setHighlightSections(false);
  cxgrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The filter on the viewport catches its resizes, so eventFilter can refit the column widths and
  // row heights to the new width.
  cxgrid1->viewport()->installEventFilter(this);

  btn_faktura = new QPushButton(QStringLiteral("Pokaż fakturę"), this);
  btn_faktura->setObjectName(QStringLiteral("btn_faktura"));
  btn_faktura->setToolTip(QStringLiteral("Podgląd faktury"));
  btn_faktura->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  BitBtn2 = new QPushButton(QStringLiteral("Zamknij"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  btn_faktura->setAutoDefault(false);
  BitBtn2->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btn_faktura);
  buttons->addStretch();
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cxgrid1, 1);
  layout->addWidget(build_navigator());
  layout->addLayout(buttons);
  resize(560, 420);

  connect(btn_faktura, &QPushButton::clicked, this, &Tfakt_online_dlg::btn_fakturaClick);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // A double click opens the invoice of the current row, just as the button does; the clicked
  // index itself is not used.
  connect(cxgrid1, &QTableView::doubleClicked, this, [this](const QModelIndex&) { btn_fakturaClick(); });

  // The default opener shows any load error first and still runs the view, which then shows an
  // empty page.
  open_invoice = [this](MemTable& table, int row) {
    Tdruk_dlg view(0, table, row, fonts_, this);
    if (!view.load_error().isEmpty()) QMessageBox::warning(this, QStringLiteral("Faktura"), view.load_error());
    view.exec();
  };

  // FormCreate runs last, so the grid, the navigator and the buttons it touches already exist.
  FormCreate(server, customer_nr);
}

// The list's model reads `tt`, a member that is gone before Qt deletes the
// child widgets: the view lets go of the model first.
Tfakt_online_dlg::~Tfakt_online_dlg() {
  cxgrid1->setModel(nullptr);
  delete ds_tf;
}

void Tfakt_online_dlg::FormCreate(services::AppServerClient& server, const QString& customer_nr) {
  fonts_.apply(this);
  ok = false;
  // A failed call, or a reply that gave no table, has told the agent; the
  // list then opens empty. An empty table opens it empty without a word.
  services::fetch_invoices(server, customer_nr, tt);

  // The model is built only after fetch_invoices has filled tt and keeps a pointer to it, so tt
  // must outlive the model.
  ds_tf = new services::InvoiceListModel(&tt, this);
  cxgrid1->setModel(ds_tf);
  // Connected after setModel, because setModel gives the view a new selection model; any move of
  // the current row, by keyboard or mouse, refreshes the navigator.
  connect(cxgrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { update_navigator(); });
  // After a reset the row heights are measured again for the new texts, and the selection goes
  // back to the first row, or to none when the table is empty.
  connect(ds_tf, &QAbstractItemModel::modelReset, this, [this] {
    cxgrid1->resizeRowsToContents();
    move_to(0);
  });
  // Freezes the window at the size it has after the font standardisation in apply.
  setFixedSize(size());
  fit_columns();
  cxgrid1->resizeRowsToContents();
  move_to(0);
}

QWidget* Tfakt_online_dlg::build_navigator() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  auto make = [bar, row](Qt::ArrowType arrow, const QString& hint, const QString& text) {
    auto* b = new QToolButton(bar);
    b->setToolTip(hint);
    // Given a text, the button shows it instead of an arrow; Qt has no arrow type for first and
    // last.
    if (text.isEmpty()) b->setArrowType(arrow);
    else b->setText(text);
    b->setAutoRaise(true);
    row->addWidget(b);
    return b;
  };
  nav_first_ = make(Qt::NoArrow, QStringLiteral("Pierwszy"), QStringLiteral("|◀"));
  nav_prev_ = make(Qt::LeftArrow, QStringLiteral("Poprzedni"), QString());
  nav_next_ = make(Qt::RightArrow, QStringLiteral("Następny"), QString());
  nav_last_ = make(Qt::NoArrow, QStringLiteral("Ostatni"), QStringLiteral("▶|"));
  nav_info_ = new QLabel(bar);
  nav_info_->setObjectName(QStringLiteral("nav_info"));
  row->addWidget(nav_info_);
  row->addStretch();
  connect(nav_first_, &QToolButton::clicked, this, [this] { move_to(0); });
  // With no current row current_row() is -1, so Previous asks for -2 and Next for 0; move_to
  // clamps both into range.
  connect(nav_prev_, &QToolButton::clicked, this, [this] { move_to(current_row() - 1); });
  connect(nav_next_, &QToolButton::clicked, this, [this] { move_to(current_row() + 1); });
  // On an empty list this passes -1, and move_to then does nothing but refresh the navigator.
  connect(nav_last_, &QToolButton::clicked, this, [this] { move_to(ds_tf->rowCount() - 1); });
  return bar;
}

int Tfakt_online_dlg::current_row() const {
  // Returns -1 when there is no model, no rows or no current index; update_navigator shows that as
  // "0 z" the total.
  if (!ds_tf || ds_tf->rowCount() == 0) return -1;
  const QModelIndex current = cxgrid1->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void Tfakt_online_dlg::move_to(int row) {
  const int rows = ds_tf ? ds_tf->rowCount() : 0;
  if (rows > 0) {
    // Example: with 5 rows, move_to(7) selects row 4 and move_to(-2) selects row 0; with no rows
    // the grid is left as it is.
    row = std::clamp(row, 0, rows - 1);
    cxgrid1->setCurrentIndex(ds_tf->index(row, 0));
    cxgrid1->selectRow(row);
  }
  update_navigator();
}

void Tfakt_online_dlg::update_navigator() {
  const int rows = ds_tf ? ds_tf->rowCount() : 0;
  const int row = current_row();
  // Example: current row 2 of 5 reads "3 z 5" with all four buttons on; on row 4 Next and Last
  // turn off; with no rows it reads "0 z 0" and all four are off.
  nav_info_->setText(QStringLiteral("%1 z %2").arg(row + 1).arg(rows));
  nav_first_->setEnabled(row > 0);
  nav_prev_->setEnabled(row > 0);
  nav_next_->setEnabled(row >= 0 && row < rows - 1);
  nav_last_->setEnabled(row >= 0 && row < rows - 1);
}

// The columns share the grid's width in the proportions they were designed in.
void Tfakt_online_dlg::fit_columns() {
  const auto& columns = services::InvoiceListModel::columns();
  int designed = 0;
  for (const auto& c : columns) designed += c.width;
  const int available = cxgrid1->viewport()->width();
  // A zero designed total, or a viewport with no width yet, leaves the widths as they are and
  // avoids a division by zero.
  if (designed <= 0 || available <= 0) return;
  int used = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    // Each column gets its designed share rounded down, and the last one takes the rest, so the
    // widths add up exactly to the viewport. Example: designed widths 100, 200 and 100 in 401
    // pixels give 100, 200 and then 101.
    const int width = i + 1 == columns.size() ? available - used : columns[i].width * available / designed;
    cxgrid1->setColumnWidth(static_cast<int>(i), width);
    used += width;
  }
}

bool Tfakt_online_dlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cxgrid1->viewport() && event->type() == QEvent::Resize) {
    fit_columns();
    cxgrid1->resizeRowsToContents();
  }
  // The event always goes on to the base class, so the viewport still handles its own resize.
  return QDialog::eventFilter(watched, event);
}

void Tfakt_online_dlg::btn_fakturaClick() {
  const int row = current_row();
  // The row is checked against tt itself as well, so a stale index or a table that never opened
  // shows nothing.
  if (!tt.is_open() || row < 0 || row >= tt.row_count()) return;
  if (open_invoice) open_invoice(tt, row);
}
