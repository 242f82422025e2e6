#include "app/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/agent_work_watch.h"
#include "app/browser_runtime.h"
#include "app/quote_run_window.h"
#include "matching/program_matching.h"
#include "portal/run/quote_run_assembly.h"
#include "portal/tabs/quote_run_tabs.h"
#include "portal/insurers/ui/insurer_grid.h"
#include "portal/insurers/insurer_list.h"
#include "portal/slots/run_slot.h"
#include "app/font_standardisation.h"
#include "app/skins.h"
#include "data/store/record_types.h"
#include "portal/tabs/browser_tab_host.h"
#include "portal/tabs/download_handler.h"
#include "quote/quote_actions.h"
#include "quote/ui/quote_grid.h"
#include "quote/quote_record.h"
#include "quote/quote_record_init.h"
#include "quote/saved_quotes.h"
#include "quote/sibling_link.h"
#include "quote/ui/saved_quotes_page.h"
#include "quote/width_split.h"
#include "app/main_form_stores.h"
#include "data/store/auth.h"
#include "data/store/store_set.h"
#include "app/remote_help.h"
#include "app/save_name_dialog.h"
#include "data/text_routines.h"
#include "app/tile_page.h"
#include "app/toast.h"
#include "data/version_text.h"
#include "platform/app_paths.h"
#include "platform/http_client.h"
#include "platform/installation.h"
#include "platform/ui/dialog_font.h"
#include "users/admin_rights.h"
#include "users/ui/opc_dlg.h"
#include "users/ui/users_dlg.h"
#include "services/app_server_client.h"
#include "services/ui/fakt_online_dlg.h"
#include "services/ui/wait_cursor_feedback.h"

namespace {

QToolButton* side_button(QWidget* parent, const QString& name, const QString& hint,
                         QStyle::StandardPixmap glyph) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  b->setIcon(parent->style()->standardIcon(glyph));
  b->setIconSize(QSize(24, 24));
  b->setFixedSize(36, 37);
  b->setAutoRaise(true);
  return b;
}

// The users and logins dialogs: the program's dialog font, failed store
// queries on the toast, message boxes over the dialog.
users::DialogEnv users_dialog_env(Toast* toast) {
  users::DialogEnv env;
  env.standardize_font = dialog_font_rule();
  env.notify = [toast = QPointer<Toast>(toast)](const QString& text) {
    if (toast) toast->show_message(QString(), text);
  };
  return env;
}

}  // namespace

QString TMainForm::refusal_text() {
  return QStringLiteral("Brak uprawnień! Opcja dostępna tylko dla administratora.");
}

TMainForm::TMainForm(std::unique_ptr<store::StoreSet> stores, QWidget* parent)
    : QMainWindow(parent), stores_(std::move(stores)) {
  setObjectName(QStringLiteral("TMainForm"));
  setWindowTitle(QStringLiteral("Velmaro"));
  // Designed in this font: the standardisation scales the window from it.
  setFont(platform::designed_window_font());
  resize(1103, 704);
  show_warning = [this](const QString& text) {
    QMessageBox::warning(isVisible() ? this : nullptr, QStringLiteral("Velmaro"), text);
  };
  ask_save_name = [this](const QString& suggested) { return ask_save_name_in_dialog(suggested, this); };
  stores_->set_warning([this](const QString& text) { show_warning(text); });
  stores_->set_failure_notice([this](const QString& text) { report_store_failure(text); });
  build_layout();
  FormCreate();
}

TMainForm::~TMainForm() {
  // The run refers to the window's tables and the tab host: it goes first.
  quote_run_.reset();
  // The tab host is a child widget, freed only after this window's members;
  // its hooks into those members (and into the slot table) go before them.
  if (PageControl1) {
    PageControl1->hooks() = {};
    auto& downloads = PageControl1->downloads().hooks();
    downloads.initial_folder = nullptr;
    downloads.set_initial_folder = nullptr;
  }
}

void TMainForm::build_layout() {
  ButtonPnl = new QWidget(this);
  ButtonPnl->setObjectName(QStringLiteral("ButtonPnl"));
  ButtonPnl->hide();
  Edit2 = new QLineEdit(ButtonPnl);
  Edit2->setObjectName(QStringLiteral("Edit2"));

  tab_dane = new QWidget(this);
  tab_dane->setObjectName(QStringLiteral("tab_dane"));
  auto* dane_layout = new QVBoxLayout(tab_dane);
  dane_layout->setContentsMargins(0, 0, 0, 0);

  pg1 = new QTabWidget(tab_dane);
  pg1->setObjectName(QStringLiteral("pg1"));
  pg1->setTabPosition(QTabWidget::West);
  pg1->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 64px; }"));
  apply_page_control_skin(pg1, kSidePagesSkin);
  pg1->tabBar()->setMouseTracking(true);
  dane_layout->addWidget(pg1);

  tab_www = build_quote_page();
  // The tabs wear a skin of their own: their icons are drawn for it.
  pg1->addTab(tab_www, skin_icon(pg1->tabBar(), QStyle::SP_FileDialogContentsView), QString());
  pg1->setTabToolTip(0, QStringLiteral("Obliczanie składek"));

  tab_save = new QWidget(pg1);
  tab_save->setObjectName(QStringLiteral("tab_save"));
  saved_area = new QVBoxLayout(tab_save);
  saved_area->setContentsMargins(0, 0, 0, 0);
  saved_page = new SavedQuotesPage(&td, tab_save);
  saved_area->addWidget(saved_page);
  pg1->addTab(tab_save, skin_icon(pg1->tabBar(), QStyle::SP_DirOpenIcon), QString());
  pg1->setTabToolTip(1, QStringLiteral("Kartoteka zapisanych danych do kalkulacji"));

  tab_opc = new QWidget(pg1);
  tab_opc->setObjectName(QStringLiteral("tab_opc"));
  auto* opc_layout = new QVBoxLayout(tab_opc);
  dxTileControl1 = new TilePage(tab_opc);
  opc_layout->addWidget(dxTileControl1);
  pg1->addTab(tab_opc, skin_icon(pg1->tabBar(), QStyle::SP_FileDialogListView), QString());

  setCentralWidget(tab_dane);

  timer_spr_akt = new QTimer(this);
  timer_spr_akt->setInterval(100);
  connect(timer_spr_akt, &QTimer::timeout, this, &TMainForm::timer_spr_aktTimer);

  connect(btn_go, &QToolButton::clicked, this, &TMainForm::btn_goClick);
  connect(btn_save, &QToolButton::clicked, this, &TMainForm::btn_saveClick);
  connect(btn_cls, &QToolButton::clicked, this, &TMainForm::btn_clsClick);
  connect(btn_brisko, &QToolButton::clicked, this, &TMainForm::btn_briskoClick);
  connect(saved_page, &SavedQuotesPage::open_requested, this, &TMainForm::btn_openClick);
  connect(saved_page, &SavedQuotesPage::delete_requested, this, &TMainForm::btn_delClick);
  connect(btn_aztec, &QToolButton::clicked, this, &TMainForm::btn_aztecClick);
  connect(btn_refr, &QToolButton::clicked, this, &TMainForm::btn_refrClick);
  connect(btn_login, &QToolButton::clicked, this, &TMainForm::btn_loginClick);
  connect(dxTileControl1->dxTileControl1Item1, &QToolButton::clicked, this, &TMainForm::btn_loginClick);
  connect(dxTileControl1->dx_users, &QToolButton::clicked, this, &TMainForm::dx_usersClick);
  connect(dxTileControl1->dx_faktury, &QToolButton::clicked, this, &TMainForm::dx_fakturyClick);
  connect(dxTileControl1->dx_pomoc, &QToolButton::clicked, this, &TMainForm::dx_pomocClick);
}

QWidget* TMainForm::build_quote_page() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("tab_www"));
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(2, 2, 2, 2);

  auto* quote_holder = new QWidget(page);
  quote_area = new QVBoxLayout(quote_holder);
  quote_area->setContentsMargins(0, 0, 0, 0);

  cxDBVerticalGrid1 = new QuoteGrid(&tt, quote_holder);
  quote_area->addWidget(cxDBVerticalGrid1);
  connect(cxDBVerticalGrid1, &QuoteGrid::invalid_value, this, [this](const QString& text) { show_warning(text); });

  Panel2 = new QWidget(page);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedWidth(48);
  auto* buttons = new QVBoxLayout(Panel2);
  buttons->setContentsMargins(6, 4, 6, 4);
  btn_go = side_button(Panel2, "btn_go", "Otwórz strony portali TU i załaduj dane", QStyle::SP_MediaPlay);
  btn_save = side_button(Panel2, "btn_save", "Zapisz wprowadzone dane do kartoteki", QStyle::SP_DialogSaveButton);
  btn_cls = side_button(Panel2, "btn_cls", "Wyczyść dane", QStyle::SP_DialogResetButton);
  btn_brisko = side_button(Panel2, "btn_brisko", "Pobierz dane z programu Brisko", QStyle::SP_ArrowDown);
  btn_aztec = side_button(Panel2, "btn_aztec", "Skanuj kod Aztec", QStyle::SP_ComputerIcon);
  btn_refr = side_button(Panel2, "btn_refr", "Odśwież wyniki obliczeń", QStyle::SP_BrowserReload);
  btn_login = side_button(Panel2, "btn_login", "Dane logowania do portali TU", QStyle::SP_DialogOkButton);
  btn_edit = side_button(Panel2, "btn_edit", QString(), QStyle::SP_FileIcon);
  for (QToolButton* b : {btn_go, btn_save, btn_cls, btn_brisko, btn_aztec, btn_refr}) buttons->addWidget(b);
  buttons->addStretch();
  btn_login->hide();
  btn_edit->hide();

  auto* insurer_holder = new QWidget(page);
  insurer_area = new QVBoxLayout(insurer_holder);
  insurer_area->setContentsMargins(0, 0, 0, 0);
  cxGrid1 = new portal::InsurerGrid(&ttu, insurer_holder);
  cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  cxGrid1->catalogue = [this] { return stores_->Database.get(); };
  insurer_area->addWidget(cxGrid1);

  auto* splitter = new QSplitter(Qt::Horizontal, page);
  quote_splitter = splitter;
  auto* left = new QWidget(splitter);
  auto* left_row = new QHBoxLayout(left);
  left_row->setContentsMargins(0, 0, 0, 0);
  left_row->addWidget(quote_holder, 1);
  left_row->addWidget(Panel2);
  splitter->addWidget(left);
  splitter->addWidget(insurer_holder);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  row->addWidget(splitter);
  return page;
}

void TMainForm::attach_browser(BrowserRuntime& runtime) {
  runtime_ = &runtime;
  // Taken out first: a replaced central widget would be deleted by the window.
  takeCentralWidget();
  PageControl1 = new portal::BrowserTabHost(runtime.profile(), tab_dane, this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  setCentralWidget(PageControl1);
  toast2->raise();
  connect(PageControl1->tab_bar(), &QTabBar::currentChanged, toast2, &Toast::find_place);

  auto& hooks = PageControl1->hooks();
  hooks.stop_scripts = [this] { stop_scripts(); };
  hooks.close_program = [this] { close_program(); };
  hooks.hide_window = [this] { hide(); };

  auto& downloads = PageControl1->downloads().hooks();
  downloads.initial_folder = [this] { return save_folder_; };
  downloads.set_initial_folder = [this](const QString& folder) { save_folder_ = folder; };

  connect(PageControl1, &portal::BrowserTabHost::close_again, this, &QWidget::close, Qt::QueuedConnection);
  connect(&runtime, &BrowserRuntime::context_ready, this, &TMainForm::OnContextReadyMsg);

  quote_run_window_ = std::make_unique<QuoteRunWindow>(btn_go, Edit2, this,
                                                       [this](const QString& text) { show_warning(text); });
  quote_run_ = std::make_unique<portal::QuoteRunAssembly>(*PageControl1, runtime, *stores_, tt, ttu,
                                                          *quote_run_window_, &matching::ProgramMatching::make);
  portal::connect_quote_run(*PageControl1, *quote_run_);
  connect(cxGrid1, &portal::InsurerGrid::ticks_changed, quote_run_.get(),
          &portal::QuoteRunAssembly::prepare_browsers);
}

// The runtime is ready: the busy cursor of start-up, if any, goes.
void TMainForm::OnContextReadyMsg() {
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

QString TMainForm::portal_address(int id) const { return portal::catalogue_address(stores_->Database.get(), id); }

// Nothing may fire once the window closes: the scripts and every timer of
// the run stop, and so does the update check's timer.
void TMainForm::stop_scripts() {
  timer_spr_akt->stop();
  abandon_update_check();
  if (quote_run_) quote_run_->stop_all();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!PageControl1) {
    stop_scripts();
    close_program();
    event->accept();
  } else {
    event->setAccepted(PageControl1->FormCloseQuery());
  }
  // The window was hidden while its browsers closed, so Qt does not see the
  // last window go: the program entry ends the run on this signal.
  if (event->isAccepted()) emit closed();
}

void TMainForm::FormCreate() {
  datacomp = kReleaseDateSerial;
  btn_edit->hide();
  ButtonPnl->hide();
  moc_edit = false;
  pg1->setCurrentWidget(tab_www);
  // The toast grows with the window: its box and fonts are scaled with the
  // window's own when the window takes the desktop's font.
  toast2 = new Toast(this);
  connect(pg1, &QTabWidget::currentChanged, toast2, &Toast::find_place);
  set_font_height_adjustment(3);
  StandardizeFormFont(this);
  // The quote-and-users store; the store set reports its failure, and the
  // program entry then ends the run, since no one can sign in without it.
  stores_->open_dane();
}

bool TMainForm::quote_store_open() const { return stores_->Model_dane != nullptr; }

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Qt shows the window again after it was minimised; the first-show steps
  // must not run twice (they would reload the insurers and restart the update check).
  if (first_show_done_ || event->spontaneous()) return;
  first_show_done_ = true;
  size_before_showing_ = size();
  FormShow();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  split_width_when_sized();
}

// The window is shown maximised, but the maximised size arrives after the
// first showing (the window system answers later): the split waits for it,
// since the widths before it would split a page that is not there. A window
// system that never answers gets the split a second later on the size there is.
void TMainForm::split_width_when_sized() {
  if (!width_split_pending_) return;
  const bool waiting_for_maximised = (windowState() & Qt::WindowMaximized) && size() == size_before_showing_;
  if (waiting_for_maximised) return;
  width_split_pending_ = false;
  // The layout follows the new size first.
  QTimer::singleShot(0, this, [this] { ustaw_width(); });
}

void TMainForm::FormShow() {
  if (!stores_->open_opc()) return;  // the store set has shown its warning
  const quote::Notifier notifier = [this](const QString& text) { notify(text); };
  portal::zaladuj_tu(ttu, stores_->Database.get(), platform::program_dir(), notifier);
  cxGrid1->focus_first_row();
  // Browsers for the ticked insurers get ready while the agent types the quote.
  if (quote_run_) quote_run_->prepare_browsers();
  if (quote::create_tt(stores_->Db_dane.get(), tt, notifier)) {
    // Clients from the sibling program are taken from now on, into this record.
    sibling_ = std::make_unique<quote::SiblingLink>(tt, notifier, quote::SiblingLink::default_own_endpoint(),
                                                    quote::SiblingLink::default_sibling_endpoint());
    sibling_->start_listening();
  }
  quote::zaladuj_dane(stores_->Db_dane.get(), td, notifier);
  opc_.wczytaj_opc(options_store_access(*stores_));
  options_loaded_ = true;
  width_split_pending_ = true;
  split_width_when_sized();
  QTimer::singleShot(1000, this, [this] {
    if (!width_split_pending_) return;
    width_split_pending_ = false;
    ustaw_width();
  });
  save_folder_ = get_opc_str(QStringLiteral("dir"), get_documents_dir());
  dxTileControl1->set_version_text(version_text(get_own_version(), datacomp));
  set_group_rights();
  // From here on what the agent does is work that a late result must not
  // throw away; the quote record above was only being set up.
  agent_work_ = std::make_unique<AgentWorkWatch>(tt);
  timer_spr_akt->start();
}

void TMainForm::set_group_rights() {
  if (stores_->Db_dane) store::set_group_rights(*stores_->Db_dane);
}

void TMainForm::notify(const QString& text) { toast2->show_message(QString(), text); }

// A store that fails while the window is in use gets a toast, so a running
// quote goes on; before the window is shown (sign-in) or once it has begun
// closing (the options and "wait.ini" are saved then) no toast would be seen.
void TMainForm::report_store_failure(const QString& text) {
  if (isVisible() && !closed_)
    notify(text);
  else
    show_warning(text);
}

// When the quote grid, the buttons and the insurer grid do not fit side by
// side, the page is shared half and half.
void TMainForm::ustaw_width() {
  width_split_page_width_ = tab_www->width();
  const QList<int> sizes = quote_splitter->sizes();
  if (sizes.size() != 2) return;
  const int left = sizes[0] - Panel2->width();
  if (auto split = quote::ustaw_width(tab_www->width(), Panel2->width(), sizes[1], left)) {
    quote_splitter->setSizes({split->quote_grid_width + Panel2->width(), split->insurer_panel_width});
    cxDBVerticalGrid1->set_header_width(split->header_width);
  }
}

// Read from the store at every check: a user demoted or deleted during the
// run loses the administrator's tiles at once.
bool TMainForm::is_administrator() const { return users::is_administrator_now(stores_->Db_dane.get()); }

void TMainForm::timer_spr_aktTimer() {
  timer_spr_akt->stop();
  run_update_check();
}

void TMainForm::close_program() {
  if (closed_) return;
  closed_ = true;
  // Each step is guarded on its own: a failing one must not keep the window
  // open or skip the steps after it, least of all freeing the stores.
  try {
    if (options_loaded_) {
      set_opc_str(QStringLiteral("dir"), save_folder_);
      zapisz_opc();
    }
  } catch (...) {
  }
  try {
    if (ttu.is_open()) portal::write_wait_ini(ttu, portal::wait_ini_path(platform::program_dir()));
  } catch (...) {
  }
  try {
    if (sibling_) sibling_->stop_listening();
    stop_scripts();
    ttu.close();
    tt.close();
    td.close();
    opc_.clear();
  } catch (...) {
  }
  try {
    stores_->close_stores();
  } catch (...) {
  }
}

void TMainForm::btn_loginClick() {
  if (!is_administrator()) {
    toast2->show_message(QString(), refusal_text());
    return;
  }
  if (stores_->start_login()) open_portal_logins_dialog();
}

void TMainForm::dx_usersClick() {
  if (!is_administrator()) {
    toast2->show_message(QString(), refusal_text());
    return;
  }
  open_users_dialog();
}

void TMainForm::dx_fakturyClick() { open_invoices_dialog(); }

void TMainForm::dx_pomocClick() { start_remote_help(platform::program_dir()); }

void TMainForm::btn_aztecClick() { open_scan_dialog(); }

void TMainForm::btn_clsClick() { quote::btn_clsClick(tt); }

// The start button takes no focus: the value still in the grid's editor is
// written first, so the run sees what the agent typed last.
void TMainForm::btn_goClick() {
  if (agent_work_) agent_work_->begin(QStringLiteral("a run started"));
  if (!cxDBVerticalGrid1->commit_editor()) return;  // the agent has been told what is wrong
  if (quote_run_) quote_run_->btn_goClick();
}
void TMainForm::btn_refrClick() {
  if (agent_work_) agent_work_->begin(QStringLiteral("a run started"));
  if (quote_run_) quote_run_->btn_refrClick();
}
// The save button takes no focus either: the grid's open editor is written
// first, so the saved quote holds what the agent typed last.
void TMainForm::btn_saveClick() {
  if (!cxDBVerticalGrid1->commit_editor()) return;  // the agent has been told what is wrong
  if (!quote::quote_ready(tt)) return;
  const std::optional<QString> name = ask_save_name(quote::default_save_name(tt));
  if (!name) return;
  quote::btn_saveClick(stores_->Db_dane.get(), tt, td, *name, [this](const QString& text) { notify(text); });
}

void TMainForm::btn_openClick() {
  if (!td.is_open() || td.row_count() == 0) return;
  quote::btn_openClick(stores_->Db_dane.get(), td, saved_page->current_table_row(), tt,
                       [this](const QString& text) { notify(text); });
  pg1->setCurrentWidget(tab_www);
}

void TMainForm::btn_delClick() {
  quote::btn_delClick(stores_->Db_dane.get(), td, saved_page->current_table_row(),
                      [this](const QString& text) { notify(text); });
}

void TMainForm::btn_briskoClick() {
  if (sibling_) sibling_->btn_briskoClick();
}

void TMainForm::open_portal_logins_dialog() {
  users::Topc_dlg dialog(stores_->Db_login.get(), stores_->Db_dane.get(), ttu, users_dialog_env(toast2));
  dialog.exec();
}

void TMainForm::open_users_dialog() {
  users::Tusers_dlg dialog(stores_->Db_dane.get(), users_dialog_env(toast2));
  dialog.exec();
}

void TMainForm::open_invoices_dialog() {
  const platform::Installation& installation = platform::installation();
  platform::CurlHttpClient http;
  services::WaitCursorFeedback feedback([this](const QString& text) { notify(text); });
  services::AppServerClient server(http, services::AppServerSettings::from_installation(installation), feedback);
  if (!server.configured()) {
    notify(QString::fromUtf8(services::kNoAppServerText));
    return;
  }
  const services::DialogFonts fonts{dialog_font_rule(), &set_form_scale};
  Tfakt_online_dlg dialog(server, installation.customer_number, fonts, this);
  dialog.exec();
}
