// The scan dialog against a local stand-in of the scanner service, through
// the real HTTP client, with the polling timer on a clock the test moves.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "data/options/options.h"
#include "platform/http_client.h"
#include "scanning/scan_commands.h"
#include "scanning/scan_session.h"
#include "scanning/scanner_service_client.h"
#include "scanning/ui/aztec_dlg.h"
#include "support/event_loop_wait.h"
#include "support/manual_poll_timer.h"
#include "support/quote_record_fixture.h"
#include "support/scanner_queue_server.h"
#include "support/scanner_settings_fixture.h"
#include "support/synthetic_certificate.h"

using namespace scanning;
using test_support::CertificateSample;
using test_support::FixtureHttpServer;
using test_support::kScanReplyMask;
using test_support::kScanRequestMask;
using test_support::scanner_settings_for;

namespace {

const QString kDevice = QStringLiteral("AB12CD34EF");
const QString kLogin = QStringLiteral("in|(id_dev='AB12CD34EF')|");
const QString kRead = QStringLiteral("read|(id_dev='AB12CD34EF')|");
const QString kLogout = QStringLiteral("out|(id_dev='AB12CD34EF')|");

QString received(const QString& command) { return "received " + command; }
QString answered(const QString& command) { return "answered " + command; }
// The service's log one exchange a line, as a failure shows it.
std::string lines(const QStringList& log) { return log.join(u'\n').toStdString(); }

QString code_for(const QString& surname) {
  CertificateSample s;
  s.holder_surname = surname;
  return test_support::certificate_code(test_support::newer_layout_fields(s));
}

void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// One scan dialog with everything it talks to.
struct ScanDialogRig {
  test_support::ScannerQueueServer service{kScanRequestMask, kScanReplyMask};
  ScannerServiceClient client;
  Options opc;
  MemTable tt = test_support::fresh_quote_record();
  test_support::ManualPollTimer timer;
  QStringList messages;
  QList<bool> timer_running_at_message;
  std::unique_ptr<Taztec_dlg> dialog;  // last: goes first

  explicit ScanDialogRig(int terms_accepted = 1, const QStringList& devices = {kDevice},
                         std::optional<QString> host = std::nullopt)
      : client(std::make_shared<platform::CurlHttpClient>(), scanner_settings_for(host.value_or(service.host()))) {
    OptionsStoreAccess access;
    access.find_opc = [] { return std::optional<OptionsRow>(OptionsRow{1, "opc", "{}"}); };
    opc.wczytaj_opc(access);
    opc.set_opc_int("aztec_skaner_reg", terms_accepted);
    for (int i = 0; i < devices.size(); ++i) opc.set_opc_str(device_option_name(i + 1), devices[i]);
  }

  // `until_answered` false: the service may be holding an answer back, so
  // the opening does not wait for the login's reply.
  Taztec_dlg& open(bool until_answered = true) {
    dialog = std::make_unique<Taztec_dlg>(client, opc, tt, platform::DialogFontRule{}, &timer);
    dialog->show_information = [this](const QString& text) {
      messages << text;
      timer_running_at_message << timer.enabled();
    };
    dialog->session().today = [] { return QDate(2031, 7, 15); };
    dialog->show();
    settle();
    if (until_answered) wait();
    return *dialog;
  }

  // The service's replies come back through the event loop: this waits until
  // the session has heard every one it asked for.
  void wait() {
    settle();
    EXPECT_TRUE(test_support::wait_until([&] { return !dialog || dialog->session().idle(); }, 30000));
    settle();
  }
  // The clock moved on tick by tick, each tick's exchange answered before
  // the next.
  void advance(long long ms) {
    const long long until = timer.now() + ms;
    while (timer.enabled() && timer.due() <= until) {
      timer.advance(timer.due() - timer.now());
      wait();
    }
    timer.advance(until - timer.now());
    wait();
  }
  // The logout goes out after the dialog has closed, answered or not.
  bool logged_out() {
    return test_support::wait_until([&] { return service.commands().contains(kLogout); }, 30000);
  }

  // The service has answered `command` (as often as it was sent).
  bool answered(const QString& command) {
    return test_support::wait_until(
        [&] {
          const QStringList log = service.exchange_log();
          return log.contains("answered " + command) &&
                 log.count("answered " + command) == log.count("received " + command);
        },
        30000);
  }
  // A request to `path` has come in and waits for its held answer.
  bool holding(const char* path, int requests = 1) {
    return test_support::wait_until([&] { return service.held(path) == requests; }, 30000);
  }

  // The client's time-out cut to `ms`, before any dialog opens.
  void set_client_timeout(int ms) {
    ScannerServiceSettings settings = scanner_settings_for(service.host());
    settings.total_timeout_ms = ms;
    client = ScannerServiceClient(std::make_shared<platform::CurlHttpClient>(), settings, client.exchange_line());
  }

  int reads() const { return service.commands().count(kRead); }
  bool waiting_shown() const { return dialog->pnl_wait->isVisibleTo(dialog.get()); }
  bool dots_running() const { return dialog->dx_wait->isVisibleTo(dialog.get()); }
};

}  // namespace

TEST(ScanDialog, LogsInPollsTakesACertificateAndLogsOut) {
  ScanDialogRig rig;
  Taztec_dlg& dlg = rig.open();
  EXPECT_EQ(dlg.windowTitle(), "Odczyt kodu aztec z dowodu rejestracyjnego");
  EXPECT_EQ(rig.service.commands(), QStringList{kLogin});
  EXPECT_TRUE(rig.timer.enabled());
  EXPECT_TRUE(rig.waiting_shown());
  EXPECT_TRUE(rig.dots_running());

  // First read 1 s after the login, then every 3 s; an empty queue changes nothing.
  rig.advance(999);
  EXPECT_EQ(rig.reads(), 0);
  rig.advance(1);
  EXPECT_EQ(rig.reads(), 1);
  EXPECT_EQ(rig.timer.interval(), kPollInterval);
  rig.advance(2999);
  EXPECT_EQ(rig.reads(), 1);
  rig.advance(1);
  EXPECT_EQ(rig.reads(), 2);

  const QString id = rig.service.enqueue(kDevice, code_for("KOWALSKA"));
  rig.advance(3000);
  EXPECT_EQ(rig.tt.text(0, u"nazwisko"), "KOWALSKA");
  EXPECT_EQ(rig.tt.text(0, u"imie"), "ANNA");
  EXPECT_EQ(rig.tt.text(0, u"nr_rej"), "KR9A123");
  EXPECT_EQ(rig.tt.value(0, u"rodzaj_poj"), QVariant(qint64(1)));
  EXPECT_TRUE(rig.service.queued_ids().isEmpty());
  settle();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_FALSE(rig.timer.enabled());
  ASSERT_TRUE(rig.logged_out());
  EXPECT_EQ(rig.service.commands(), (QStringList{kLogin, kRead, kRead, kRead, "del|" + id + "|", kLogout}));
  EXPECT_TRUE(rig.messages.isEmpty());
  rig.dialog.reset();  // freeing it does not log out twice
  EXPECT_EQ(rig.service.commands().count(kLogout), 1);
}

TEST(ScanDialog, TwoScansInOneReadTakeTheFirstAndLeaveTheSecond) {
  ScanDialogRig rig;
  const QString first = rig.service.enqueue(kDevice, code_for("PIERWSZA"));
  const QString second = rig.service.enqueue(kDevice, code_for("DRUGA"));
  rig.open();
  rig.advance(1000);
  settle();
  EXPECT_EQ(rig.tt.text(0, u"nazwisko"), "PIERWSZA");
  EXPECT_EQ(rig.service.queued_ids(), QStringList{second});
  ASSERT_TRUE(rig.logged_out());
  EXPECT_EQ(rig.service.commands(), (QStringList{kLogin, kRead, "del|" + first + "|", kLogout}));
  EXPECT_FALSE(rig.dialog->isVisible());
}

TEST(ScanDialog, PayloadsThatAreNoCertificateStayQueued) {
  ScanDialogRig rig;
  const QString garbage = rig.service.enqueue_payload(kDevice, "to nie jest kod");
  const QString not_a_code = rig.service.enqueue(kDevice, "SGVsbG8gd29ybGQ=");
  rig.open();
  rig.advance(1000);
  rig.advance(3000);
  settle();
  EXPECT_EQ(rig.reads(), 2);
  EXPECT_EQ(rig.service.commands().filter("del|").size(), 0);
  EXPECT_TRUE(rig.dialog->isVisible());
  EXPECT_TRUE(rig.timer.enabled());
  EXPECT_TRUE(rig.messages.isEmpty());

  const QString good = rig.service.enqueue(kDevice, code_for("NOWAK"));
  rig.advance(3000);
  settle();
  EXPECT_EQ(rig.tt.text(0, u"nazwisko"), "NOWAK");
  EXPECT_EQ(rig.service.queued_ids(), (QStringList{garbage, not_a_code}));
  EXPECT_EQ(rig.service.commands().filter("del|"), QStringList{"del|" + good + "|"});
}

TEST(ScanDialog, AnErrorPageIsReadAsAReplyAndSkipped) {
  ScanDialogRig rig;
  rig.service.set_read_answer(FixtureHttpServer::Reply{500, "text/html", {}, "<html><body>Błąd serwera</body></html>"});
  rig.open();
  rig.advance(1000 + 3000);
  EXPECT_EQ(rig.reads(), 2);
  EXPECT_TRUE(rig.messages.isEmpty());
  EXPECT_TRUE(rig.timer.enabled());
  EXPECT_EQ(rig.tt.text(0, u"nazwisko"), "");
}

TEST(ScanDialog, ConnectionFailuresStopPollingUntilTheButtonRestartsIt) {
  struct Case {
    const char* what;
    bool at_login;
  };
  for (const Case& c : {Case{"login", true}, Case{"read", false}}) {
    ScanDialogRig rig;
    if (c.at_login)
      rig.service.set_login_answer(FixtureHttpServer::Reply{200, "text/html", {}, "!"});
    else
      rig.service.set_read_answer(FixtureHttpServer::Reply{200, "text/html", {}, "!"});
    rig.open();
    rig.advance(1000);
    ASSERT_EQ(rig.messages, QStringList{QString::fromUtf8(kConnectionProblemText)}) << c.what;
    EXPECT_EQ(rig.timer_running_at_message, QList<bool>{false}) << c.what;
    EXPECT_FALSE(rig.timer.enabled()) << c.what;
    EXPECT_EQ(rig.timer.interval(), kStoppedInterval) << c.what;
    EXPECT_FALSE(rig.dialog->session().czytam_z_serwera()) << c.what;
    // A failed login shows no waiting; a failed read leaves it as it was.
    EXPECT_EQ(rig.waiting_shown(), !c.at_login) << c.what;
    const int reads = rig.reads();
    rig.advance(60000);
    EXPECT_EQ(rig.reads(), reads) << c.what;

    // "Dodaj id. urządzenia" logs in again and polls from the first tick.
    rig.service.set_login_answer(std::nullopt);
    rig.service.set_read_answer(std::nullopt);
    rig.dialog->btn_id_dev->click();
    rig.wait();
    EXPECT_EQ(rig.service.commands().count(kLogin), 2) << c.what;
    EXPECT_EQ(rig.dialog->session().tag(), 1) << c.what;
    EXPECT_TRUE(rig.waiting_shown()) << c.what;
    rig.advance(kStoppedInterval);
    EXPECT_EQ(rig.reads(), reads + 1) << c.what;
    EXPECT_EQ(rig.timer.interval(), kPollInterval) << c.what;
  }
}

TEST(ScanDialog, AServiceThatDoesNotAnswerIsAConnectionFailure) {
  int port = 0;
  {
    FixtureHttpServer gone;
    port = gone.port();
  }
  ScanDialogRig rig(1, {kDevice}, QStringLiteral("127.0.0.1:%1").arg(port));
  rig.open();
  EXPECT_EQ(rig.messages, QStringList{QString::fromUtf8(kConnectionProblemText)});
  EXPECT_FALSE(rig.timer.enabled());
}

TEST(ScanDialog, GivesUpAfterSixtyTicksAndStillReadsOnce) {
  ScanDialogRig rig;
  rig.open();
  rig.advance(1000 + 59 * 3000);
  EXPECT_EQ(rig.reads(), 60);
  EXPECT_TRUE(rig.messages.isEmpty());
  EXPECT_TRUE(rig.dialog->isVisible());

  rig.advance(3000);
  EXPECT_EQ(rig.messages, QStringList{QString::fromUtf8(kScanFailedText)});
  EXPECT_EQ(rig.timer_running_at_message, QList<bool>{false});
  EXPECT_EQ(rig.reads(), 61);
  EXPECT_FALSE(rig.dots_running());
  settle();
  EXPECT_FALSE(rig.dialog->isVisible());
  ASSERT_TRUE(rig.logged_out());
  EXPECT_EQ(rig.service.commands().last(), kLogout);
  rig.advance(60000);
  EXPECT_EQ(rig.reads(), 61);
}

TEST(ScanDialog, TermsNotAcceptedWaitForTheSignUp) {
  ScanDialogRig rig(0, {});
  rig.open();
  EXPECT_TRUE(rig.service.commands().isEmpty());
  EXPECT_FALSE(rig.waiting_shown());

  // The sign-up is not in the program yet: the button goes no further.
  rig.dialog->btn_id_dev->click();
  rig.wait();
  EXPECT_TRUE(rig.service.commands().isEmpty());
  EXPECT_FALSE(rig.timer.enabled());

  // Once the agent signs up and names a phone, polling starts.
  int sign_ups = 0;
  rig.dialog->open_scanner_sign_up = [&] {
    ++sign_ups;
    rig.opc.set_opc_int("aztec_skaner_reg", 1);
    return true;
  };
  rig.dialog->open_device_identifiers = [&] { rig.opc.set_opc_str("aztec1_", kDevice); };
  rig.dialog->btn_id_dev->click();
  rig.wait();
  EXPECT_EQ(sign_ups, 1);
  EXPECT_EQ(rig.service.commands(), QStringList{kLogin});
  EXPECT_TRUE(rig.timer.enabled());
  EXPECT_TRUE(rig.waiting_shown());
  rig.advance(1000);
  EXPECT_EQ(rig.reads(), 1);

  rig.dialog->BitBtn2->click();  // "Zamknij"
  EXPECT_FALSE(rig.dialog->isVisible());
  ASSERT_TRUE(rig.logged_out());
  EXPECT_EQ(rig.service.commands().last(), kLogout);
}

TEST(ScanDialog, NoPhonesNoReads) {
  ScanDialogRig rig(1, {});
  rig.open();
  EXPECT_EQ(rig.service.commands(), QStringList{"in||"});
  rig.advance(60000);
  EXPECT_EQ(rig.service.commands(), QStringList{"in||"});
}

TEST(ScanDialog, WithoutServiceSettingsItSaysSoAndSendsNothing) {
  ScanDialogRig rig(1, {kDevice}, QString());
  rig.open();
  EXPECT_EQ(rig.messages, QStringList{QString::fromUtf8(kServiceNotConfiguredText)});
  EXPECT_FALSE(rig.timer.enabled());
  EXPECT_FALSE(rig.waiting_shown());
  rig.dialog->reject();
  EXPECT_TRUE(rig.service.commands().isEmpty());
}

TEST(ScanDialog, EscapeClosesAndLogsOut) {
  ScanDialogRig rig;
  rig.open();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(rig.dialog.get(), &escape);
  EXPECT_FALSE(rig.dialog->isVisible());
  EXPECT_FALSE(rig.timer.enabled());
  ASSERT_TRUE(rig.logged_out());
  EXPECT_EQ(rig.service.commands(), (QStringList{kLogin, kLogout}));
  EXPECT_FALSE(rig.dialog->ok);
}

namespace {

// Opens the dialog and lets it take a queued certificate of "KOWALSKA",
// whose delete the service then holds; `del` is that delete's command.
void take_a_certificate_holding_its_delete(ScanDialogRig& rig, QString& del) {
  rig.open();
  const QString id = rig.service.enqueue(kDevice, code_for("KOWALSKA"));
  del = "del|" + id + "|";
  rig.service.hold_answers(kDeletePath);
  rig.timer.advance(1000);
  ASSERT_TRUE(rig.holding(kDeletePath));
  settle();
  EXPECT_EQ(rig.tt.text(0, u"nazwisko"), "KOWALSKA");
}

}  // namespace

TEST(ScanDialog, ASlowDeleteAfterATakenCertificateStopsPollingWithoutGivingUp) {
  ScanDialogRig rig;
  QString del;
  ASSERT_NO_FATAL_FAILURE(take_a_certificate_holding_its_delete(rig, del));
  EXPECT_FALSE(rig.timer.enabled());

  // The service keeps the delete for longer than the whole tick limit.
  rig.timer.advance(200000);
  settle();
  EXPECT_TRUE(rig.messages.isEmpty());
  EXPECT_TRUE(rig.dialog->isVisible());
  EXPECT_EQ(rig.reads(), 1);
  // Nor does "Dodaj id. urządzenia" start it again: the dialog only waits
  // for the service to let go.
  int identifier_edits = 0;
  rig.dialog->open_device_identifiers = [&] { ++identifier_edits; };
  rig.dialog->btn_id_dev->click();
  settle();
  EXPECT_EQ(identifier_edits, 0);
  EXPECT_FALSE(rig.timer.enabled());

  rig.service.release_answers(kDeletePath);
  ASSERT_TRUE(rig.answered(kLogout));
  settle();
  EXPECT_FALSE(rig.dialog->isVisible());
  EXPECT_TRUE(rig.messages.isEmpty());
  EXPECT_EQ(lines(rig.service.exchange_log()),
            lines({received(kLogin), answered(kLogin), received(kRead), answered(kRead), received(del), answered(del),
                   received(kLogout), answered(kLogout)}));
}

TEST(ScanDialog, ALateLoginAnswerDoesNotPollUnderTheIdentifiersDialog) {
  ScanDialogRig rig;
  rig.service.hold_answers(kLoginPath);
  rig.open(false);
  ASSERT_TRUE(rig.holding(kLoginPath));
  const QString id = rig.service.enqueue(kDevice, code_for("KOWALSKA"));
  const QString del = "del|" + id + "|";

  bool timer_on_under_identifiers = true;
  bool waiting_shown_under_identifiers = true;
  QStringList log_under_identifiers;
  QString quote_under_identifiers;
  rig.dialog->open_device_identifiers = [&] {
    // The login's answer reaches the dialog while the agent edits the phones.
    rig.service.release_answers(kLoginPath);
    EXPECT_TRUE(rig.answered(kLogin));
    rig.wait();
    timer_on_under_identifiers = rig.timer.enabled();
    waiting_shown_under_identifiers = rig.waiting_shown();
    rig.advance(10000);
    log_under_identifiers = rig.service.exchange_log();
    quote_under_identifiers = rig.tt.text(0, u"nazwisko");
  };
  rig.dialog->btn_id_dev->click();
  rig.wait();
  EXPECT_FALSE(timer_on_under_identifiers);
  EXPECT_FALSE(waiting_shown_under_identifiers);
  EXPECT_EQ(lines(log_under_identifiers), lines({received(kLogin), answered(kLogin)}));
  EXPECT_EQ(quote_under_identifiers, "");

  // Once the identifiers are in, the new login starts polling from tick 1.
  ASSERT_TRUE(rig.dialog->isVisible());
  EXPECT_TRUE(rig.timer.enabled());
  EXPECT_TRUE(rig.waiting_shown());
  EXPECT_EQ(rig.dialog->session().tag(), 1);
  rig.advance(1000);
  ASSERT_TRUE(rig.answered(kLogout));
  settle();
  EXPECT_EQ(rig.tt.text(0, u"nazwisko"), "KOWALSKA");
  EXPECT_FALSE(rig.dialog->isVisible());
  EXPECT_TRUE(rig.messages.isEmpty());
  EXPECT_EQ(lines(rig.service.exchange_log()),
            lines({received(kLogin), answered(kLogin), received(kLogin), answered(kLogin), received(kRead),
                   answered(kRead), received(del), answered(del), received(kLogout), answered(kLogout)}));
}

TEST(ScanDialog, ASecondDialogWaitsForTheFirstOnesDeleteAndLogout) {
  ScanDialogRig rig;
  QString del;
  ASSERT_NO_FATAL_FAILURE(take_a_certificate_holding_its_delete(rig, del));

  // The agent does not wait for the service: closes the dialog, types
  // another client and opens the scan again.
  rig.dialog->BitBtn2->click();
  rig.dialog.reset();
  rig.tt.set_value(0, u"nazwisko", QStringLiteral("NOWAK"));
  rig.open(false);
  // Whatever the second dialog can do while the first one's delete is held:
  // its login waits behind that delete and the first one's logout, or it has
  // been answered and the dialog polls.
  const auto settled = [&] {
    return rig.client.exchange_line()->waiting() == 2 || rig.dialog->session().idle() ||
           rig.service.held(kDeletePath) == 2;
  };
  ASSERT_TRUE(test_support::wait_until(settled, 30000));
  rig.timer.advance(1000);
  ASSERT_TRUE(test_support::wait_until(settled, 30000));
  settle();
  EXPECT_EQ(rig.tt.text(0, u"nazwisko"), "NOWAK");

  rig.service.release_answers(kDeletePath);
  ASSERT_TRUE(rig.answered(kLogin));
  rig.wait();
  rig.advance(1000);
  EXPECT_EQ(rig.reads(), 2);
  EXPECT_EQ(rig.tt.text(0, u"nazwisko"), "NOWAK");
  EXPECT_TRUE(rig.dialog->isVisible());
  EXPECT_TRUE(rig.messages.isEmpty());
  EXPECT_EQ(lines(rig.service.exchange_log()),
            lines({received(kLogin), answered(kLogin), received(kRead), answered(kRead), received(del), answered(del),
                   received(kLogout), answered(kLogout), received(kLogin), answered(kLogin), received(kRead),
                   answered(kRead)}));
}

TEST(ScanDialog, ALoginWhoseTurnHasNotComeWhenItsDialogGoesIsNeverSent) {
  ScanDialogRig rig;
  QString del;
  ASSERT_NO_FATAL_FAILURE(take_a_certificate_holding_its_delete(rig, del));
  rig.dialog->BitBtn2->click();
  rig.dialog.reset();

  // The second dialog's login waits behind the first one's delete and
  // logout; the agent gives up on it before its turn comes.
  rig.open(false);
  ASSERT_TRUE(test_support::wait_until([&] { return rig.client.exchange_line()->waiting() == 2; }, 30000));
  rig.dialog->BitBtn2->click();
  rig.dialog.reset();

  rig.service.release_answers(kDeletePath);
  ASSERT_TRUE(test_support::wait_until([&] { return rig.service.commands().count(kLogout) == 2; }, 30000));
  ASSERT_TRUE(rig.answered(kLogout));
  EXPECT_EQ(lines(rig.service.commands()), lines({kLogin, kRead, del, kLogout, kLogout}));
}

TEST(ScanDialog, ASlowLastReadIsAnsweredBeforeTheDialogEnds) {
  ScanDialogRig rig;
  rig.open();
  rig.advance(1000 + 59 * 3000);
  rig.service.hold_answers(kReadPath);
  rig.timer.advance(3000);
  ASSERT_TRUE(rig.holding(kReadPath));
  settle();
  EXPECT_EQ(rig.messages, QStringList{QString::fromUtf8(kScanFailedText)});
  EXPECT_TRUE(rig.dialog->isVisible());

  // Scanned at the last moment: the last read still takes it.
  const QString id = rig.service.enqueue(kDevice, code_for("KOWALSKA"));
  const QString del = "del|" + id + "|";
  rig.service.release_answers(kReadPath);
  ASSERT_TRUE(rig.answered(kLogout));
  settle();
  EXPECT_EQ(rig.tt.text(0, u"nazwisko"), "KOWALSKA");
  EXPECT_FALSE(rig.dialog->isVisible());
  EXPECT_EQ(rig.messages.size(), 1);
  EXPECT_EQ(
      lines(rig.service.exchange_log().mid(rig.service.exchange_log().size() - 6)),
      lines({received(kRead), answered(kRead), received(del), answered(del), received(kLogout), answered(kLogout)}));
}

namespace {

// How long a program that lets the logout past an exchange still at the
// service gets to show it. A right one sends nothing meanwhile, so the test
// passes whatever this is; a client that cuts the exchange off when the
// dialog goes does so within tens of milliseconds (it looks at the
// abandonment every 20 ms), and the logout follows at once.
constexpr int kLogoutOvertakesWithinMs = 1000;

}  // namespace

TEST(ScanDialog, AnExchangeAtTheServiceWhenTheDialogClosesEndsThereBeforeTheLogout) {
  struct Case {
    const char* what;
    const char* held;  // the endpoint whose answer the service holds
    QStringList log;   // the service's whole log, once the logout is answered
  };
  for (const Case& c : {
           Case{"login", kLoginPath, {received(kLogin), answered(kLogin), received(kLogout), answered(kLogout)}},
           Case{"read",
                kReadPath,
                {received(kLogin), answered(kLogin), received(kRead), answered(kRead), received(kLogout),
                 answered(kLogout)}},
       }) {
    ScanDialogRig rig;
    rig.service.hold_answers(c.held);
    const bool at_login = std::string(c.held) == kLoginPath;
    rig.open(!at_login);
    if (!at_login) rig.timer.advance(1000);
    ASSERT_TRUE(rig.holding(c.held)) << c.what;

    // The agent closes the dialog, which goes at once, and the main window
    // frees it, while the service is still working on the exchange.
    rig.dialog->BitBtn2->click();
    EXPECT_FALSE(rig.dialog->isVisible()) << c.what;
    rig.dialog.reset();
    test_support::wait_until([&] { return rig.service.commands().contains(kLogout); }, kLogoutOvertakesWithinMs);

    rig.service.release_answers(c.held);
    ASSERT_TRUE(rig.answered(kLogout)) << c.what;
    EXPECT_EQ(lines(rig.service.exchange_log()), lines(c.log)) << c.what;
  }
}

TEST(ScanDialog, AnEntryTakenEarlierInThisRunIsDeletedAgainNotTaken) {
  struct Case {
    const char* what;
    // The service goes on listing the entry taken: its delete outlasts the
    // client's time-out, or the service answers it and applies it later.
    bool delete_outlasts_the_client;
  };
  for (const Case& c : {Case{"a delete slower than the client's time-out", true}, Case{"a delete applied later", false}}) {
    ScanDialogRig rig;
    if (c.delete_outlasts_the_client) {
      rig.set_client_timeout(3000);
      rig.service.hold_answers(kDeletePath);
    } else {
      rig.service.apply_deletes(false);
    }
    rig.open();
    const QString id = rig.service.enqueue(kDevice, code_for("KOWALSKA"));
    const QString del = "del|" + id + "|";
    // Taken; the dialog ends once the delete has ended at the client.
    rig.advance(1000);
    ASSERT_TRUE(rig.answered(kLogout)) << c.what;
    settle();
    EXPECT_EQ(rig.tt.text(0, u"nazwisko").toStdString(), "KOWALSKA") << c.what;
    EXPECT_FALSE(rig.dialog->isVisible()) << c.what;
    EXPECT_EQ(lines(rig.service.queued_ids()), lines({id})) << c.what;

    // The agent types the next client and opens the scan again; the service
    // still lists the last client's certificate.
    rig.dialog.reset();
    rig.tt.set_value(0, u"nazwisko", QStringLiteral("NOWAK"));
    rig.open();
    rig.timer.advance(1000);
    ASSERT_TRUE(test_support::wait_until([&] { return rig.service.commands().count(del) == 2; }, 30000)) << c.what;
    rig.service.release_answers(kDeletePath);
    rig.wait();
    settle();
    EXPECT_EQ(rig.tt.text(0, u"nazwisko").toStdString(), "NOWAK") << c.what;
    EXPECT_TRUE(rig.dialog->isVisible()) << c.what;
    EXPECT_TRUE(rig.timer.enabled()) << c.what;
    EXPECT_TRUE(rig.messages.isEmpty()) << c.what;
    EXPECT_EQ(lines(rig.service.commands()), lines({kLogin, kRead, del, kLogout, kLogin, kRead, del})) << c.what;
  }
}
