/*
 * Describes each window of the program as a Row: a factory that builds it the way its opener does,
 * plus what a test expects of it (font, designed size, a control that follows its font, placement,
 * and controls with fonts of their own). Each factory returns an Opened that owns the window and,
 * through keep, every object the window refers to. Because needs is declared before window, the
 * window is destroyed first, so it never outlives what it was given. A test takes the list from
 * every_window_of_the_program and calls each Row's open with an owner; factories for windows
 * without an owner ignore it.
 */
#pragma once
// Every dialog and window of the program, created as its opener creates it,
// over an owner where it has one, with what it needs kept beside it: for
// the tests that go through all of them (fonts, placement, icons).
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/font_standardisation.h"
#include "app/main_form.h"
#include "app/save_name_dialog.h"
#include "app/signin/logowanie_dlg.h"
#include "app/skins.h"
#include "data/memtable/memtable.h"
#include "data/options/options.h"
#include "platform/app_paths.h"
#include "platform/http_client.h"
#include "platform/ui/dialog_font.h"
#include "scanning/scanner_service_client.h"
#include "scanning/ui/aztec_dlg.h"
#include "scanning/ui/aztec_skaner_id_dlg.h"
#include "scanning/ui/aztec_skaner_umowa_dlg.h"
#include "services/app_server_client.h"
#include "services/installer_download.h"
#include "services/ui/akt_download_dlg.h"
#include "services/ui/druk_dlg.h"
#include "services/ui/fakt_online_dlg.h"
#include "services/ui/upd_dlg.h"
#include "services/ui/wait_cursor_feedback.h"
#include "support/fake_agreement_server.h"
#include "support/fake_app_server.h"
#include "support/insurer_table_fixture.h"
#include "support/manual_poll_timer.h"
#include "support/memory_options_store.h"
#include "support/quote_record_fixture.h"
#include "support/temp_folder.h"
#include "users/admin_rights.h"
#include "users/ui/opc_dlg.h"
#include "users/ui/user_edit_dlg.h"
#include "users/ui/users_dlg.h"
#include "users/user_texts.h"
#include "users/users_test_support.h"

namespace test_support::windows {

// A name as long as the save dialog suggests for a long surname and given
// names, with the plate.
inline const QString kLongSuggestedName =
    QStringLiteral("Wiśniewska-Konopnicka Małgorzata Aleksandra; WPI 12345AB");

// A window of the program with everything it was given, freed after it.
struct Opened {
  // Each entry is type-erased but keeps the deleter of its real type, so every kept object is
  // destroyed as what it is, after the window.
  std::vector<std::shared_ptr<void>> needs;
  // Declared after needs so that it is destroyed first; moving an Opened moves both together.
  std::unique_ptr<QWidget> window;

  template <typename T>
  T* keep(std::shared_ptr<T> thing) {
    needs.push_back(thing);
    return thing.get();
  }
};

// Creates a window as its opener does, over `owner` where it has one.
using Open = std::function<Opened(QWidget* owner)>;

// The position a test expects the window to take when shown.
enum class Placement { CentredOnOwner, CentredOnScreen, LeftToWindowManager };

// The font a window wears: the desktop's by the program's rule, the one it
// was designed in, or the application's (the system's standard dialogs).
enum class Font { Standardised, Designed, Application };

// One window of the program. A test opens it with open and checks it against the other fields.
struct Row {
  const char* dialog;
  Open open;
  Font font;
  QSize designed_size;     // empty: sized by its contents only
  const char* control;     // a control that follows the window's font
  Placement placement;
  std::vector<QString> own_fonts = {};  // controls in a font of their own by design
};

// The env points at `prompts`, so the FakePrompts must outlive the dialog; every factory that
// calls this keeps them in its Opened.
inline users::DialogEnv users_env(users_test::FakePrompts& prompts) {
  users::DialogEnv env;
  env.prompts = &prompts;
  env.standardize_font = dialog_font_rule();
  return env;
}

// A small insurer table with two names, given to Topc_dlg as its table of insurers.
inline MemTable insurers() { return insurer_table({"Allianz", "Warta"}); }

// A table with an id and a numer column and one row. It must be opened before a row is appended;
// only numer is set on that row.
inline MemTable one_invoice() {
  MemTable t;
  t.set_columns({{"id", memtable::ColumnType::Integer, 0}, memtable::text_column("numer")});
  t.open();
  t.set_value(t.append_row(), u"numer", QStringLiteral("FV/1/2024"));
  return t;
}

// The password box of users::QtPrompts::ask_password, built as
// QInputDialog::getText builds it there; its field is named here for the
// tests that look at it.
inline std::unique_ptr<QInputDialog> password_prompt(const char* caption, const char* prompt, QWidget* owner) {
  // Built over `owner` so the prompt can be centred on it like the program's own prompt.
  auto dialog = std::make_unique<QInputDialog>(owner);
  dialog->setWindowTitle(QString::fromUtf8(caption));
  dialog->setLabelText(QString::fromUtf8(prompt));
  dialog->setTextValue(QString());
  dialog->setTextEchoMode(QLineEdit::Password);
  // If no QLineEdit child is found, the field is left unnamed and a lookup of "password_edit"
  // finds nothing.
  if (auto* field = dialog->findChild<QLineEdit*>()) field->setObjectName(QStringLiteral("password_edit"));
  return dialog;
}

// Builds a fresh list on each call. No lambda captures anything, so each Row can be opened any
// number of times, each time with new objects.
inline std::vector<Row> every_window_of_the_program() {
  return {
      {"Tlogowanie_dlg",
       [](QWidget*) {
         Opened o;
         // The folder is kept so the file path given to the dialog stays valid while the window
         // lives.
         auto dir = o.keep(std::make_shared<test_support::TempFolder>());
         o.window = std::make_unique<Tlogowanie_dlg>(dir->file("opcje.ini"));
         return o;
       },
       Font::Standardised, {252, 138}, "BitBtn2", Placement::CentredOnScreen},
      {"TMainForm",
       [](QWidget*) {
         Opened o;
         auto dir = o.keep(std::make_shared<test_support::TempFolder>());
         // Sets the program folder before the form is built, so the form finds its files in the
         // temporary folder. Nothing here sets it back after the window goes.
         platform::set_program_dir(dir->path());
         // The form owns its StoreSet. The store keys are made for an admin password of "tajne",
         // and the callback does nothing.
         o.window = std::make_unique<TMainForm>(std::make_unique<store::StoreSet>(
             dir->path(), test_support::store_keys("tajne"), [](const QString&) {}));
         return o;
       },
       Font::Standardised, {1103, 704}, "pg1", Placement::LeftToWindowManager, {"toast2"}},
      {"Tusers_dlg",
       [](QWidget* owner) {
         Opened o;
         auto store = o.keep(std::make_shared<users_test::UsersStore>());
         auto prompts = o.keep(std::make_shared<users_test::FakePrompts>());
         // The dialog gets a pointer to the kept store's db and an env pointing at the kept
         // prompts, so both must stay alive in needs.
         o.window = std::make_unique<users::Tusers_dlg>(&store->db(), users_env(*prompts), owner);
         return o;
       },
       Font::Standardised, {425, 455}, "BitBtn2", Placement::CentredOnOwner},
      {"Tuser_edit_dlg",
       [](QWidget* owner) {
         Opened o;
         auto store = o.keep(std::make_shared<users_test::UsersStore>());
         auto prompts = o.keep(std::make_shared<users_test::FakePrompts>());
         o.window = std::make_unique<users::Tuser_edit_dlg>(&store->db(), false, -1, nullptr,
                                                            users_env(*prompts), owner);
         return o;
       },
       Font::Standardised, {509, 159}, "BitBtn2", Placement::CentredOnOwner},
      {"Topc_dlg",
       [](QWidget* owner) {
         Opened o;
         auto store = o.keep(std::make_shared<users_test::UsersStore>());
         // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
         // returning void, and this one returns Opened.
         EXPECT_TRUE(store->stores->start_login());
         auto prompts = o.keep(std::make_shared<users_test::FakePrompts>());
         // The insurer table is copied into a kept MemTable, because the dialog takes it by
         // reference.
         auto ttu = o.keep(std::make_shared<MemTable>(insurers()));
         o.window = std::make_unique<users::Topc_dlg>(store->stores->Db_login.get(), &store->db(), *ttu,
                                                      users_env(*prompts), owner);
         return o;
       },
       Font::Standardised, {626, 398}, "BitBtn2", Placement::CentredOnOwner},
      {"Taztec_dlg",
       [](QWidget* owner) {
         // Groups what the dialog refers to so that one keep owns all of it. The members are built
         // in order and destroyed in reverse.
         struct Scan {
           scanning::ScannerServiceClient client{std::make_shared<platform::CurlHttpClient>(), {}};  // sends nothing
           Options opc;
           MemTable tt = test_support::fresh_quote_record();
           test_support::ManualPollTimer timer;
         };
         Opened o;
         auto scan = o.keep(std::make_shared<Scan>());
         OptionsStoreAccess access;
         // Options are read from one row whose text is "{}". The access object is only a local of
         // this factory.
         access.find_opc = [] { return std::optional<OptionsRow>(OptionsRow{1, "opc", "{}"}); };
         scan->opc.wczytaj_opc(access);
         // Every argument is a member of the kept Scan. The dialog is given the address of the
         // ManualPollTimer as its timer.
         o.window = std::make_unique<Taztec_dlg>(scan->client, scan->opc, scan->tt, dialog_font_rule(),
                                                 &scan->timer, owner);
         return o;
       },
       Font::Standardised, {}, "BitBtn2", Placement::CentredOnOwner, {"cxLabel2"}},
      {"Taztec_skaner_umowa_dlg",
       [](QWidget* owner) {
         struct SignUp {
           test_support::MemoryOptionsStore store;
           test_support::FakeAgreementServer server;
           Options opc;
         };
         Opened o;
         auto sign_up = o.keep(std::make_shared<SignUp>());
         // Fills the options from the memory store before the dialog reads them.
         sign_up->store.load(sign_up->opc);
         o.window = std::make_unique<Taztec_skaner_umowa_dlg>(
             sign_up->opc, sign_up->server,
             scanning::SignUpIdentity{{"Agencja Demo", "ul. Przykładowa 1", "00-001 Warszawa"}, "Jan Nowak"},
             QStringLiteral("regulaminy.example"), owner);
         return o;
       },
       Font::Designed, {}, "BitBtn2", Placement::CentredOnOwner},
      {"Taztec_skaner_id_dlg",
       [](QWidget* owner) {
         Opened o;
         auto store = o.keep(std::make_shared<test_support::MemoryOptionsStore>());
         auto opc = o.keep(std::make_shared<Options>());
         store->load(*opc);
         o.window = std::make_unique<Taztec_skaner_id_dlg>(*opc, dialog_font_rule(), owner);
         return o;
       },
       Font::Standardised, {}, "BitBtn2", Placement::CentredOnOwner},
      {"Tfakt_online_dlg",
       [](QWidget* owner) {
         struct Server {
           test_support::FakeAppServer fake;
           platform::CurlHttpClient http;
           // The feedback callback ignores its text.
           services::WaitCursorFeedback feedback{[](const QString&) {}};
           std::unique_ptr<services::AppServerClient> client;
         };
         Opened o;
         auto server = o.keep(std::make_shared<Server>());
         EXPECT_TRUE(server->fake.ok());
         // The answer for "fakt" is registered before the client exists, so the dialog's first
         // request already finds it.
         server->fake.answer("fakt", 200, "[]");
         // The client refers to http, the fake's settings and feedback, all members of the same
         // Server. It is declared last there, so it is destroyed before them.
         server->client =
             std::make_unique<services::AppServerClient>(server->http, server->fake.settings(), server->feedback);
         o.window = std::make_unique<Tfakt_online_dlg>(*server->client, "DEMO000001",
                                                       services::DialogFonts{dialog_font_rule(), {}}, owner);
         return o;
       },
       Font::Standardised, {560, 420}, "BitBtn2", Placement::CentredOnOwner},
      {"Tdruk_dlg",
       [](QWidget* owner) {
         Opened o;
         auto invoices = o.keep(std::make_shared<MemTable>(one_invoice()));
         // The only object kept is the one-row invoice table, which the dialog receives by
         // reference.
         o.window = std::make_unique<Tdruk_dlg>(0, *invoices, 0, services::DialogFonts{dialog_font_rule(), {}}, owner);
         return o;
       },
       Font::Standardised, Tdruk_dlg::kDesignedSize, "BitBtn2", Placement::CentredOnOwner},
      {"Tupd_dlg",
       [](QWidget* owner) {
         Opened o;
         // Needs nothing kept, so needs stays empty.
         o.window = std::make_unique<Tupd_dlg>(dialog_font_rule(), owner);
         return o;
       },
       Font::Standardised, {}, "BitBtn1", Placement::CentredOnOwner},
      {"Takt_download_dlg",
       [](QWidget* owner) {
         struct Download {
           services::InstallerDownload download{std::make_shared<platform::CurlHttpClient>(), {}};
         };
         Opened o;
         auto download = o.keep(std::make_shared<Download>());
         auto dialog = std::make_unique<Takt_download_dlg>(download->download, owner);
         // Signals are blocked before the window is shown, so the timer's timeouts reach no slot.
         dialog->Timer1->blockSignals(true);  // shown only: nothing is fetched
         o.window = std::move(dialog);
         return o;
       },
       Font::Designed, {}, "progress_bar", Placement::CentredOnOwner},
      {"save_name_dlg",
       [](QWidget* owner) {
         Opened o;
         // The long suggested name shows how the dialog sizes itself to a long entry.
         o.window = make_save_name_dialog(kLongSuggestedName, owner);
         return o;
       },
       Font::Application, {}, "nazwa_edit", Placement::CentredOnOwner},
      {"admin_password_prompt",
       [](QWidget* owner) {
         Opened o;
         // Both prompts share one builder and differ only in caption and prompt text.
         o.window = password_prompt(users::kAdminPasswordCaption, users::kPasswordPrompt, owner);
         return o;
       },
       Font::Application, {}, "password_edit", Placement::CentredOnOwner},
      {"repeat_password_prompt",
       [](QWidget* owner) {
         Opened o;
         o.window = password_prompt(users::kRepeatPasswordCaption, users::kRepeatPasswordPrompt, owner);
         return o;
       },
       Font::Application, {}, "password_edit", Placement::CentredOnOwner},
  };
}

}  // namespace test_support::windows
