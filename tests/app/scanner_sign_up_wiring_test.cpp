// The scanner sign-up as the program wires it: the application server's
// "nip" and "aztec_umowa" over HTTPS, and the whole way from the scan button
// through the sign-up and the identifiers dialog, with the acceptance sent
// again at the next opening until the server has taken it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app/app_server_agreement.h"
#include "app/main_form.h"
#include "data/store/auth.h"
#include "data/store/store_set.h"
#include "platform/app_paths.h"
#include "platform/http_client.h"
#include "platform/installation.h"
#include "scanning/scanner_sign_up.h"
#include "scanning/ui/aztec_dlg.h"
#include "scanning/ui/aztec_skaner_id_dlg.h"
#include "scanning/ui/aztec_skaner_umowa_dlg.h"
#include "services/call_feedback.h"
#include "support/event_loop_wait.h"
#include "support/fake_app_server.h"
#include "support/scanner_queue_server.h"
#include "support/store_keys_fixture.h"
#include "support/temp_folder.h"

namespace {

struct SilentFeedback : services::CallFeedback {
  QStringList failures;
  void set_busy(bool) override {}
  void show_failure(const QString& text) override { failures << text; }
};

}  // namespace

TEST(AppServerAgreement, CallsTheTwoMethodsWithTheirParameters) {
  test_support::FakeAppServer server;
  ASSERT_TRUE(server.ok());
  server.answer("nip", 200, R"({"nip":"5260250995"})");
  server.answer("aztec_umowa", 200, "{}");
  platform::CurlHttpClient http;
  SilentFeedback feedback;
  services::AppServerClient client(http, server.settings(), feedback);
  AppServerAgreement agreement(client, "DEMO000001");

  const auto nip = agreement.nip();
  EXPECT_TRUE(nip.answered);
  EXPECT_EQ(nip.reply, R"({"nip":"5260250995"})");
  EXPECT_EQ(server.last_target("nip"), "/root/nip?nr=DEMO000001");

  EXPECT_TRUE(agreement.aztec_umowa(QDate(2024, 3, 5), "rodo@agencja.pl", "Jan Łoś").answered);
  EXPECT_EQ(server.last_target("aztec_umowa"),
            "/root/aztec_umowa?nr=DEMO000001&data=2024-03-05&email=rodo%40agencja.pl&user=Jan+%C5%81o%C5%9B");

  server.answer("aztec_umowa", 500, "błąd");
  EXPECT_FALSE(agreement.aztec_umowa(QDate(2024, 3, 5), "rodo@agencja.pl", "Jan Łoś").answered);
  EXPECT_EQ(feedback.failures, QStringList{"Nie udało się połączyć z serwerem Quilby"});
}

TEST(ScannerSignUpWiring, FromTheScanButtonThroughSignUpAndIdentifiers) {
  test_support::FakeAppServer app_server;
  ASSERT_TRUE(app_server.ok());
  app_server.answer("nip", 200, R"({"nip":"5260250995"})");
  app_server.answer("aztec_umowa", 503, "");
  test_support::ScannerQueueServer scanner(0xC0, 0xD1);

  struct Restore {
    platform::Installation before = platform::installation();
    ~Restore() { platform::set_installation(before); }
  } restore;
  platform::Installation inst = restore.before;
  inst.customer_number = "DEMO000001";
  inst.agency_lines = {"Agencja Demo", "ul. Przykładowa 1", "00-001 Warszawa"};
  inst.values.insert(platform::kAppServerHostKey, app_server.settings().host);
  inst.values.insert(platform::kAppServerCaFileKey, app_server.settings().ca_file);
  inst.values.insert(platform::kScannerServiceHostKey, scanner.host());
  inst.values.insert(platform::kScanRequestMaskKey, "0xC0");
  inst.values.insert(platform::kScanReplyMaskKey, "0xD1");
  inst.values.insert(platform::kTermsSiteHostKey, "regulaminy.example");
  platform::set_installation(inst);

  test_support::TempFolder dir;
  platform::set_program_dir(dir.path());
  const QString password = QStringLiteral("tajne");
  auto stores =
      std::make_unique<store::StoreSet>(dir.path(), test_support::store_keys(password), [](const QString&) {});
  TMainForm window(std::move(stores));
  window.show_warning = [](const QString&) {};
  ASSERT_TRUE(window.stores().open_catalogue());
  ASSERT_TRUE(store::sign_in(*window.stores().Db_dane, "Admin", password));
  window.show();
  QApplication::processEvents();

  // The agent: asks for the identifiers, signs up once the tax number is
  // there, types one phone, and closes the scan dialog when it polls.
  QStringList seen;
  QTimer agent;
  agent.setInterval(20);
  QObject::connect(&agent, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* scan = qobject_cast<Taztec_dlg*>(modal)) {
      if (!seen.contains("scan")) {
        seen << "scan";
        // Queued: the click opens modal dialogs, and a timer does not fire
        // again while its own handler is still running.
        QMetaObject::invokeMethod(scan->btn_id_dev, &QPushButton::click, Qt::QueuedConnection);
      } else if (seen.contains("identifiers") && scanner.commands().contains("in|(id_dev='AB12CD34EF')|")) {
        scan->BitBtn2->click();
      }
    } else if (auto* sign_up = qobject_cast<Taztec_skaner_umowa_dlg*>(modal)) {
      if (!sign_up->lb_user->text().contains("NIP: 5260250995") || seen.contains("sign-up")) return;
      seen << "sign-up";
      sign_up->cx_akc1->setChecked(true);
      sign_up->cx_akc2->setChecked(true);
      sign_up->cx_email->setText("rodo@agencja.pl");
      QMetaObject::invokeMethod(sign_up->BitBtn1, &QPushButton::click, Qt::QueuedConnection);
    } else if (auto* ids = qobject_cast<Taztec_skaner_id_dlg*>(modal)) {
      if (seen.contains("identifiers")) return;
      seen << "identifiers";
      ids->edits[0]->setText("AB12CD34EF");
      QMetaObject::invokeMethod(ids->BitBtn1, &QPushButton::click, Qt::QueuedConnection);
    } else if (modal) {
      modal->close();  // anything unexpected ends rather than hangs
    }
  });
  agent.start();
  window.findChild<QToolButton*>("btn_aztec")->click();  // modal: returns when the scan dialog has closed

  EXPECT_EQ(seen, (QStringList{"scan", "sign-up", "identifiers"}));
  EXPECT_EQ(window.get_opc_int(scanning::kTermsAcceptedOption, 0), 1);
  EXPECT_EQ(window.get_opc_str(scanning::kTaxNumberOption, ""), "5260250995");
  EXPECT_EQ(window.get_opc_str("aztec1_", ""), "AB12CD34EF");
  EXPECT_TRUE(scanner.commands().contains("in|(id_dev='AB12CD34EF')|"));
  // The server did not take the acceptance: it stays local and waits.
  EXPECT_EQ(app_server.hits("aztec_umowa"), 1);
  EXPECT_EQ(window.get_opc_int(scanning::kAcceptanceReportedOption, 0), 0);

  // Next opening: sent again, now taken; the one after sends nothing.
  app_server.answer("aztec_umowa", 200, "{}");
  seen = QStringList{"scan", "identifiers"};  // only close the scan dialog
  window.findChild<QToolButton*>("btn_aztec")->click();
  // The re-send goes on a worker, whatever the scan dialog does meanwhile.
  EXPECT_TRUE(test_support::wait_until(
      [&] { return window.get_opc_int(scanning::kAcceptanceReportedOption, 0) == 1; }, 30000));
  EXPECT_EQ(app_server.hits("aztec_umowa"), 2);
  window.findChild<QToolButton*>("btn_aztec")->click();
  EXPECT_EQ(app_server.hits("aztec_umowa"), 2);
  EXPECT_EQ(app_server.hits("nip"), 1);
  window.close_program();
}
