// The sign-up's work without its window: what it starts with, the tax number
// fetched once it is known to be one, what OK stores and sends, and the
// acceptance sent again until the server has confirmed it.
#include <gtest/gtest.h>

#include "scanning/scanner_sign_up.h"
#include "scanning/sign_up_rules.h"
#include "support/fake_agreement_server.h"
#include "support/memory_options_store.h"

using namespace scanning;

namespace {

// A fixed day keeps the acceptance date label and the reported day predictable; it is shown as
// "2024-03-05".
const QDate kToday(2024, 3, 5);
// The three agency lines become lb_user, and the agent name goes into lb_data and into each
// report.
const SignUpIdentity kIdentity{{"Agencja Demo", "ul. Przykładowa 1", "00-001 Warszawa"}, "Jan Nowak"};

// The rig loads the options from the in-memory store before any sign-up exists, and store.stored()
// later shows what the sign-up wrote back.
struct SignUpRig {
  test_support::MemoryOptionsStore store;
  test_support::FakeAgreementServer server;
  Options opc;
  SignUpRig() { store.load(opc); }
  // open() runs only FormCreate. FormShow is left to each test because it is the step that may ask
  // the server for the tax number, which the tests count through nip_calls.
  ScannerSignUp open() {
    ScannerSignUp s(opc, server, kIdentity, kToday);
    s.FormCreate();
    return s;
  }
};

}  // namespace

// Stored options fill the form's starting state. The label shows the stored acceptance date, not
// today. Because a tax number is already stored, FormShow makes no request to the server.
TEST(ScannerSignUp, StartsFromTheStoredAcceptance) {
  SignUpRig rig;
  rig.opc.set_opc_int(kTermsAcceptedOption, 1);
  rig.opc.set_opc_int(kAgreementAcceptedOption, 0);
  rig.opc.set_opc_str(kAcceptanceDateOption, "2023-12-01");
  rig.opc.set_opc_str(kControllerEmailOption, "rodo@agencja.pl");
  rig.opc.set_opc_str(kTaxNumberOption, "5260250995");
  ScannerSignUp s = rig.open();
  EXPECT_TRUE(s.terms_ticked);
  EXPECT_FALSE(s.agreement_ticked);
  EXPECT_EQ(s.email, "rodo@agencja.pl");
  // The agency lines are joined with "; ", and the tax number is appended after " NIP: ".
  EXPECT_EQ(s.lb_user, "Agencja Demo; ul. Przykładowa 1; 00-001 Warszawa NIP: 5260250995");
  EXPECT_EQ(s.lb_data, "Data akceptacji:  2023-12-01; Jan Nowak");
  s.FormShow();
  EXPECT_EQ(rig.server.nip_calls, 0) << "a stored tax number is not asked again";
}

// Each case checks the same rules. The server is asked exactly once, on FormShow. Only an answer
// that parses to a tax number is shown and later stored. An error page, an answer with no colon,
// or an unreached server leave the number empty. Nothing is written to the store until OK.
TEST(ScannerSignUp, AFetchedTaxNumberIsShownAndStoredOnlyWhenItIsOne) {
  struct Case {
    const char* name;
    test_support::FakeAgreementServer::Answer answer;
    QString stored;
  };
  const Case cases[] = {
      {"a tax number", {true, R"({"nip":"5260250995"})"}, "5260250995"},
      {"an error page", {true, R"(<p>Error: "Not Found"</p>)"}, ""},
      {"no colon", {true, "5260250995"}, ""},
      {"server not reached", {false, ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignUpRig rig;
    rig.server.nip_answer = c.answer;
    ScannerSignUp s = rig.open();
    // With nothing stored, the date label carries today's date.
    EXPECT_EQ(s.lb_data, "Data akceptacji:  2024-03-05; Jan Nowak");
    s.FormShow();
    EXPECT_EQ(rig.server.nip_calls, 1);
    EXPECT_EQ(s.nip, c.stored);
    EXPECT_EQ(s.lb_user.contains(" NIP: "), !c.stored.isEmpty());
    EXPECT_TRUE(rig.store.stored(kTaxNumberOption).isEmpty()) << "not stored before OK";
    // An empty refusal text means OK was accepted.
    EXPECT_EQ(s.BitBtn1Click(true, true, "rodo@agencja.pl"), QString());
    EXPECT_EQ(rig.store.stored(kTaxNumberOption), c.stored);
  }
}

// The first OK lacks the agreement tick, so it is refused: ok stays false, nothing is stored and
// nothing is reported. The second OK stores all five options and sends one report with today's
// date, the address and the agent. Only after the server confirms is the reported flag set to "1".
TEST(ScannerSignUp, OkStoresTheAcceptanceAndReportsIt) {
  SignUpRig rig;
  ScannerSignUp s = rig.open();
  s.FormShow();
  EXPECT_EQ(s.BitBtn1Click(true, false, "rodo@agencja.pl"), kAgreementRequiredText);
  EXPECT_FALSE(s.ok);
  EXPECT_TRUE(rig.server.reports.isEmpty());
  EXPECT_EQ(rig.store.stored(kTermsAcceptedOption), "");

  EXPECT_EQ(s.BitBtn1Click(true, true, "rodo@agencja.pl"), QString());
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(rig.store.stored(kTermsAcceptedOption), "1");
  EXPECT_EQ(rig.store.stored(kAgreementAcceptedOption), "1");
  EXPECT_EQ(rig.store.stored(kAcceptanceDateOption), "2024-03-05");
  EXPECT_EQ(rig.store.stored(kControllerEmailOption), "rodo@agencja.pl");
  EXPECT_EQ(rig.store.stored(kTaxNumberOption), "5260250995");
  ASSERT_EQ(rig.server.reports.size(), 1);
  EXPECT_EQ(rig.server.reports[0].day, kToday);
  EXPECT_EQ(rig.server.reports[0].email, "rodo@agencja.pl");
  EXPECT_EQ(rig.server.reports[0].user, "Jan Nowak");
  EXPECT_EQ(rig.store.stored(kAcceptanceReportedOption), "1");

  // Reported once: the next opening of the scanner sends nothing.
  resend_unreported_acceptance(rig.opc, rig.server, "Ktoś Inny", kToday.addDays(1));
  EXPECT_EQ(rig.server.reports.size(), 1);
}

// The server leaves the report unconfirmed at first. The acceptance is still stored and ok is
// true, but the reported flag stays "0". Each later resend sends the report again, so the count
// goes from 1 to 2 to 3. Once the server confirms, the flag turns "1" and further resends send
// nothing.
TEST(ScannerSignUp, AnUnansweredAcceptanceStaysAndIsSentAgainUntilAnswered) {
  SignUpRig rig;
  rig.server.umowa_answered = false;
  ScannerSignUp s = rig.open();
  EXPECT_EQ(s.BitBtn1Click(true, true, "rodo@agencja.pl"), QString());
  EXPECT_TRUE(s.ok) << "the acceptance stays local";
  EXPECT_EQ(rig.store.stored(kTermsAcceptedOption), "1");
  EXPECT_EQ(rig.store.stored(kAcceptanceReportedOption), "0");

  // Next openings of the scanner, on later days and by another user.
  resend_unreported_acceptance(rig.opc, rig.server, "Ktoś Inny", kToday.addDays(2));
  ASSERT_EQ(rig.server.reports.size(), 2);
  rig.server.umowa_answered = true;
  resend_unreported_acceptance(rig.opc, rig.server, "Ktoś Inny", kToday.addDays(3));
  ASSERT_EQ(rig.server.reports.size(), 3);
  // Sent as it was accepted: its own date and user.
  EXPECT_EQ(rig.server.reports[2].day, kToday);
  EXPECT_EQ(rig.server.reports[2].email, "rodo@agencja.pl");
  EXPECT_EQ(rig.server.reports[2].user, "Jan Nowak");
  EXPECT_EQ(rig.store.stored(kAcceptanceReportedOption), "1");
  resend_unreported_acceptance(rig.opc, rig.server, "Ktoś Inny", kToday.addDays(4));
  EXPECT_EQ(rig.server.reports.size(), 3);
}

// With no stored acceptance of the terms, a resend reports nothing.
TEST(ScannerSignUp, NothingIsSentBeforeTheTermsAreAccepted) {
  SignUpRig rig;
  resend_unreported_acceptance(rig.opc, rig.server, "Jan Nowak", kToday);
  EXPECT_TRUE(rig.server.reports.isEmpty());
}
