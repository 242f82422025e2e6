// The invoices tile of the main window: without an application server it says
// so; with one it opens the invoice list, filled from the server.
#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/main_form.h"
#include "app/tile_page.h"
#include "app/toast.h"
#include "data/store/auth.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "platform/installation.h"
#include "services/app_server_client.h"
#include "services/app_server_methods.h"
#include "services/ui/fakt_online_dlg.h"
#include "services/ui/invoice_list_model.h"
#include "support/fake_app_server.h"
#include "support/store_keys_fixture.h"
#include "support/temp_folder.h"

namespace {

// A signed-in main window, with the installation's application server set to
// `host` for the test's duration.
struct InvoicesFixture {
  test_support::TempFolder dir;
  platform::Installation saved = platform::installation();
  std::unique_ptr<TMainForm> window;

  InvoicesFixture(const QString& host, const QString& ca_file) {
    platform::Installation inst = saved;
    inst.customer_number = QStringLiteral("DEMO000001");
    inst.values.insert(platform::kAppServerHostKey, host);
    inst.values.insert(platform::kAppServerCaFileKey, ca_file);
    platform::set_installation(inst);
    platform::set_program_dir(dir.path());
    auto stores = std::make_unique<store::StoreSet>(dir.path(), test_support::store_keys("tajne"), [](const QString&) {});
    window = std::make_unique<TMainForm>(std::move(stores));
    window->show_warning = [](const QString&) {};
    EXPECT_TRUE(store::sign_in(*window->stores().Db_dane, "Admin", "tajne"));
    window->show();
    QApplication::processEvents();
  }
  ~InvoicesFixture() {
    window->close_program();
    platform::set_installation(saved);
  }
};

}  // namespace

TEST(InvoicesTile, WithoutAnApplicationServerItSaysSoAndOpensNothing) {
  InvoicesFixture f{QString(), QString()};
  bool dialog_opened = false;
  QObject scope;  // the check goes with the test, should no dialog run it
  QTimer::singleShot(0, &scope, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      dialog_opened = true;
      modal->close();
    }
  });
  f.window->tiles()->dx_faktury->click();
  EXPECT_FALSE(dialog_opened);
  EXPECT_EQ(f.window->toast()->text(), QString::fromUtf8(services::kNoAppServerText));
}

TEST(InvoicesTile, OpensTheListOfTheAgencysInvoices) {
  test_support::FakeAppServer server;
  ASSERT_TRUE(server.ok());
  server.answer("fakt", 200, R"([{"id":1,"numer":"FV/1","brutto":10.5,"dok":"{\\rtf1 a}"},{"id":2,"numer":"FV/2","brutto":1,"dok":""}])");
  InvoicesFixture f(server.settings().host, server.settings().ca_file);
  int rows = -1;
  QString title;
  // Runs inside the list's own modal loop: reads what it shows, then closes it.
  QObject scope;
  QTimer::singleShot(0, &scope, [&] {
    auto* list = qobject_cast<Tfakt_online_dlg*>(QApplication::activeModalWidget());
    if (!list) return;
    title = list->windowTitle();
    rows = list->ds_tf->rowCount();
    list->reject();
  });
  f.window->tiles()->dx_faktury->click();
  EXPECT_EQ(title, "Faktury");
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(server.last_target("fakt"), "/root/fakt?nr=DEMO000001&p=M");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
