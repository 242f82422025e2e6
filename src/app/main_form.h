#pragma once
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "data/memtable/memtable.h"
#include "data/options/options.h"

class QLineEdit;
class QTabWidget;
class QToolButton;
class QTimer;
class QWidget;
class QVBoxLayout;
class QHBoxLayout;
class Toast;
class TilePage;
class QuoteGrid;
class QSplitter;
class SavedQuotesPage;
class BrowserRuntime;
class QuoteRunWindow;
class AgentWorkWatch;
namespace portal {
class BrowserTabHost;
class InsurerGrid;
class QuoteRunAssembly;
}
namespace store {
class StoreSet;
}
namespace quote {
class SiblingLink;
}

// The main window "Velmaro": the hub of the program. It owns the stores, the
// options and the pages of the quote, the saved quotes and the tiles for the
// whole run.
class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // `stores` are configured but not yet opened; the window opens the quote
  // store itself while it is created.
  TMainForm(std::unique_ptr<store::StoreSet> stores, QWidget* parent = nullptr);
  ~TMainForm() override;

  // True when the quote-and-users store opened during creation.
  bool quote_store_open() const;

  store::StoreSet& stores() { return *stores_; }
  Options& options() { return opc_; }
  Toast* toast() const { return toast2; }

  // The program's warnings go through here, so that tests can watch them.
  std::function<void(const QString&)> show_warning;
  // Asks the agent for the name of a quote being saved, prefilled with
  // `suggested`; nullopt when cancelled. Tests answer it themselves.
  std::function<std::optional<QString>(const QString& suggested)> ask_save_name;

  // The steps of the first showing; runs once per run.
  void FormShow();
  // Saves what must survive the run and frees the stores; at most once, never throws.
  void close_program();
  // Signed in as a member of the administrators' group, as the store says now.
  bool is_administrator() const;

  // Puts the insurer tabs around the data page; the runtime outlives the window.
  void attach_browser(BrowserRuntime& runtime);
  portal::BrowserTabHost* tab_host() const { return PageControl1; }
  // The quote run over the insurer tabs; null until the browser is attached.
  portal::QuoteRunAssembly* quote_run() const { return quote_run_.get(); }
  // The portal address of an insurer, read from the catalogue.
  QString portal_address(int id) const;

  // Named options of the window (stored in "tu_opc.db").
  QString get_opc_str(const QString& nazwa, const QString& def) const { return opc_.get_opc_str(nazwa, def); }
  int get_opc_int(const QString& nazwa, int def) const { return opc_.get_opc_int(nazwa, def); }
  bool set_opc_str(const QString& nazwa, const QString& v) { return opc_.set_opc_str(nazwa, v); }
  bool set_opc_int(const QString& nazwa, int v) { return opc_.set_opc_int(nazwa, v); }
  void zapisz_opc() { opc_.zapisz_opc(); }

  // Initial folder of the download save dialog.
  QString save_folder() const { return save_folder_; }
  void set_save_folder(const QString& folder) { save_folder_ = folder; }

  // The quote being typed (one record), bound to the quote grid.
  memtable::MemTable& quote_record() { return tt; }
  // The saved quotes listed on the saved-quotes page, newest first.
  memtable::MemTable& saved_quotes() { return td; }
  // The insurers of the catalogue with their tick, speed and last result.
  memtable::MemTable& insurers() { return ttu; }
  // The exchange with the sibling agency program; exists from the first showing.
  quote::SiblingLink* sibling_link() const { return sibling_.get(); }

  // The window's parts that the agent works with. Every other control is
  // reached by its object name (the start button "btn_go", the page tabs
  // "pg1", "tab_www", "tab_save", "tab_opc" …).
  TilePage* tiles() const { return dxTileControl1; }
  QuoteGrid* quote_grid() const { return cxDBVerticalGrid1; }
  portal::InsurerGrid* insurer_grid() const { return cxGrid1; }
  SavedQuotesPage* saved_quotes_page() const { return saved_page; }

  // Refusal shown to a user who is not an administrator.
  static QString refusal_text();

  // The page width the width split of the first showing looked at; 0 until
  // it has run. It runs once the window has its maximised size.
  int width_split_page_width() const { return width_split_page_width_; }

 signals:
  // The window has finished closing (every browser gone); the program ends.
  void closed();
  // The update check is over, whichever way it went (shown, held, nothing new).
  void update_check_finished();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void build_layout();
  QWidget* build_quote_page();
  void set_group_rights();
  void stop_scripts();
  void OnContextReadyMsg();
  void ustaw_width();
  // Runs the width split of the first showing once the window has its final size.
  void split_width_when_sized();
  void notify(const QString& text);
  void report_store_failure(const QString& text);
  void timer_spr_aktTimer();

  void btn_goClick();
  void btn_saveClick();
  void btn_clsClick();
  void btn_briskoClick();
  void btn_openClick();
  void btn_delClick();
  void btn_aztecClick();
  void btn_refrClick();
  void btn_loginClick();
  void dx_usersClick();
  void dx_fakturyClick();
  void dx_pomocClick();

  // The dialogs behind the tiles, for an administrator.
  void open_portal_logins_dialog();
  void open_users_dialog();
  // The invoice list behind the invoices tile; a missing application server
  // is said in a toast instead.
  void open_invoices_dialog();
  // Looks for a newer version once, after the first showing, on workers;
  // returns at once.
  void run_update_check();
  // The window closes: the check stops wherever it is, without waiting.
  void abandon_update_check();
  // The scan dialog, shown modally; it fills the quote from a scanned certificate.
  void open_scan_dialog();
  // Sends an acceptance of the scanner terms the server has not confirmed
  // yet, on a worker; the outcome is only recorded.
  void resend_acceptance_in_background(const QString& agent);

  // The tab host: page 0 is the data page, every further page an insurer's portal.
  portal::BrowserTabHost* PageControl1 = nullptr;
  BrowserRuntime* runtime_ = nullptr;
  // Page 0 of the tab host: the data page "Dane".
  QWidget* tab_dane = nullptr;
  QTabWidget* pg1 = nullptr;
  QWidget* tab_www = nullptr;
  QWidget* tab_save = nullptr;
  QWidget* tab_opc = nullptr;
  // Areas on the quote page that the quote grid and the insurer grid fill.
  QVBoxLayout* quote_area = nullptr;
  QVBoxLayout* insurer_area = nullptr;
  QVBoxLayout* saved_area = nullptr;
  SavedQuotesPage* saved_page = nullptr;

  QToolButton* btn_go = nullptr;
  QToolButton* btn_save = nullptr;
  QToolButton* btn_cls = nullptr;
  QToolButton* btn_brisko = nullptr;
  QToolButton* btn_aztec = nullptr;
  QToolButton* btn_refr = nullptr;
  QToolButton* btn_login = nullptr;  // hidden; the tile is the way to it
  QToolButton* btn_edit = nullptr;   // hidden for good
  QWidget* ButtonPnl = nullptr;      // developer bar, never shown
  QLineEdit* Edit2 = nullptr;        // on the developer bar: the last "test" value a page sent

  TilePage* dxTileControl1 = nullptr;
  Toast* toast2 = nullptr;
  QTimer* timer_spr_akt = nullptr;

  memtable::MemTable tt;
  memtable::MemTable td;
  memtable::MemTable ttu;
  portal::InsurerGrid* cxGrid1 = nullptr;
  QuoteGrid* cxDBVerticalGrid1 = nullptr;
  QWidget* Panel2 = nullptr;
  QSplitter* quote_splitter = nullptr;

  double datacomp = 0;
  bool moc_edit = false;

  std::unique_ptr<store::StoreSet> stores_;
  std::unique_ptr<QuoteRunWindow> quote_run_window_;
  std::unique_ptr<portal::QuoteRunAssembly> quote_run_;
  std::unique_ptr<quote::SiblingLink> sibling_;
  // Whether the agent has begun working, watched from the first showing on.
  std::unique_ptr<AgentWorkWatch> agent_work_;
  struct UpdateRun;
  struct UpdateRunDeleter {
    void operator()(UpdateRun* run) const;
  };
  std::unique_ptr<UpdateRun, UpdateRunDeleter> update_run_;
  // An acceptance re-send is on its way to the application server.
  bool acceptance_resend_running_ = false;
  Options opc_;
  QString save_folder_;
  bool first_show_done_ = false;
  bool width_split_pending_ = false;
  QSize size_before_showing_;
  int width_split_page_width_ = 0;
  bool options_loaded_ = false;
  bool closed_ = false;
};
