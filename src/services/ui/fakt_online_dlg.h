#pragma once
#include <QDialog>
#include <functional>

#include "data/memtable/memtable.h"
#include "services/ui/dialog_fonts.h"

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace services {
class AppServerClient;
class InvoiceListModel;
}  // namespace services

// The invoice list "Faktury": the agency's invoices as the application server
// keeps them, fetched once when the list opens. A row opens the invoice.
class Tfakt_online_dlg : public QDialog {
  Q_OBJECT
 public:
  Tfakt_online_dlg(services::AppServerClient& server, const QString& customer_nr,
                   const services::DialogFonts& fonts, QWidget* parent = nullptr);
  ~Tfakt_online_dlg() override;

  // False after creation; the list has nothing to confirm.
  bool ok = false;
  // The invoice table, its columns as the server sent them.
  MemTable tt;

  QTableView* cxgrid1 = nullptr;
  services::InvoiceListModel* ds_tf = nullptr;
  QPushButton* btn_faktura = nullptr;
  QPushButton* BitBtn2 = nullptr;

  // The row the list stands on; -1 when it is empty.
  int current_row() const;
  // "Pokaż fakturę" and a double click: the invoice view for the current row.
  void btn_fakturaClick();
  // Shows the invoice of `row`; tests replace it.
  std::function<void(MemTable& table, int row)> open_invoice;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate(services::AppServerClient& server, const QString& customer_nr);
  QWidget* build_navigator();
  void update_navigator();
  void move_to(int row);
  void fit_columns();

  services::DialogFonts fonts_;
  QToolButton* nav_first_ = nullptr;
  QToolButton* nav_prev_ = nullptr;
  QToolButton* nav_next_ = nullptr;
  QToolButton* nav_last_ = nullptr;
  QLabel* nav_info_ = nullptr;
};
