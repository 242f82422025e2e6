// The scanner sign-up and the identifiers dialog offscreen: their texts, the
// checks on OK as the agent meets them, the terms documents, capitals as
// typed and the error marks.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "scanning/scanner_sign_up.h"
#include "scanning/sign_up_rules.h"
#include "scanning/ui/aztec_skaner_id_dlg.h"
#include "scanning/ui/aztec_skaner_umowa_dlg.h"
#include "support/fake_agreement_server.h"
#include "support/memory_options_store.h"

using namespace scanning;

namespace {

// Fixed date handed to the dialog, so the acceptance label is predictable: it reads "2024-03-05"
// in the first test.
const QDate kToday(2024, 3, 5);

// findChildren searches all descendants, so a test can check that a text is present without
// knowing which layout or group holds the label.
QStringList texts_of_labels(const QWidget& w) {
  QStringList texts;
  for (const QLabel* l : w.findChildren<QLabel*>()) texts << l->text();
  return texts;
}

// Titles come back in findChildren order, and the tests compare whole lists, so a regrouped dialog
// fails here as well.
QStringList group_titles(const QWidget& w) {
  QStringList titles;
  for (const QGroupBox* g : w.findChildren<QGroupBox*>()) titles << g->title();
  return titles;
}

// Sends one KeyPress per character, with key code 0 and the character as the event text, so the
// edit goes through its key handling rather than setText. No KeyRelease is sent.
void type_text(QWidget* w, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}

// Holds everything a sign-up dialog needs: the options loaded from the in-memory store, the fake
// agreement server, and lists that record what the dialog would have shown or opened.
struct SignUpDialogRig {
  test_support::MemoryOptionsStore store;
  test_support::FakeAgreementServer server;
  Options opc;
  QStringList messages;
  QList<QUrl> opened;
  std::unique_ptr<Taztec_skaner_umowa_dlg> dialog;

  // An empty host, as the terms test passes, makes the terms buttons report a message instead of
  // opening anything.
  explicit SignUpDialogRig(const QString& terms_host = QStringLiteral("regulaminy.example")) {
    store.load(opc);
    dialog = std::make_unique<Taztec_skaner_umowa_dlg>(
        opc, server, SignUpIdentity{{"Agencja Demo", "ul. Przykładowa 1", "00-001 Warszawa"}, "Jan Nowak"}, terms_host,
        nullptr, kToday);
    // The callbacks are replaced before any test step, so no message box or browser appears
    // offscreen. Each call is appended in order, and the tests compare the whole list.
    dialog->show_information = [this](const QString& t) { messages << t; };
    dialog->open_url = [this](const QUrl& u) { opened << u; };
  }
  // Tests that look at the tax number or press OK call this first, because the server is only
  // asked during the first showing.
  void show() {
    dialog->show();
    QApplication::processEvents();  // the queued first-showing step
  }
};

}  // namespace

// Before show the server has had no call. After one show it has had exactly one, and the tax
// number is appended to the user line after " NIP: ".
TEST(ScannerSignUpDialog, ShowsItsTextsAndFetchesTheTaxNumberOnShowing) {
  SignUpDialogRig rig;
  Taztec_skaner_umowa_dlg& d = *rig.dialog;
  EXPECT_EQ(d.windowTitle(), "Warunki korzystania z aplikacji Lumetra");
  EXPECT_EQ(group_titles(d), (QStringList{"Dane użytkownika:", "Umowa:"}));
  EXPECT_TRUE(
      texts_of_labels(d).contains("Oświadczam, że jestem administratorem danych osobowych i potwierdzam, "
                                  "że wyświetlone wyżej dane mojej firmy są poprawne oraz:"));
  EXPECT_TRUE(texts_of_labels(d).contains("Adres email do administratora danych osobowych:"));
  EXPECT_EQ(d.cx_akc1->text(), "akceptuję regulamin aplikacji \"Lumetra\"");
  EXPECT_EQ(d.cx_akc2->text(), "akceptuję umowę powierzenia danych osobowych");
  EXPECT_EQ(d.cxButton1->text(), "Pokaż regulamin");
  EXPECT_EQ(d.cxButton2->text(), "Pokaż umowę");
  EXPECT_EQ(d.BitBtn1->text(), "OK");
  EXPECT_EQ(d.BitBtn2->text(), "Anuluj");
  EXPECT_EQ(d.lb_data->text(), "Data akceptacji:  2024-03-05; Jan Nowak");
  EXPECT_EQ(d.lb_user->text(), "Agencja Demo; ul. Przykładowa 1; 00-001 Warszawa");
  EXPECT_FALSE(d.cx_akc1->isChecked());
  EXPECT_EQ(rig.server.nip_calls, 0) << "asked once the dialog is on screen";
  rig.show();
  EXPECT_EQ(rig.server.nip_calls, 1);
  EXPECT_EQ(d.lb_user->text(), "Agencja Demo; ul. Przykładowa 1; 00-001 Warszawa NIP: 5260250995");
}

TEST(ScannerSignUpDialog, OkMeetsTheChecksInOrderThenStoresAndCloses) {
  SignUpDialogRig rig;
  rig.show();
  Taztec_skaner_umowa_dlg& d = *rig.dialog;
  d.BitBtn1->click();
  d.cx_akc1->setChecked(true);
  d.BitBtn1->click();
  d.cx_akc2->setChecked(true);
  d.BitBtn1->click();
  d.cx_email->setText("rodo@agencja.p");
  d.BitBtn1->click();
  EXPECT_EQ(rig.messages, (QStringList{kTermsRequiredText, kAgreementRequiredText,
                                       QString::fromUtf8(kEmailRequiredText), QString::fromUtf8(kEmailRequiredText)}));
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.ok);

  d.cx_email->setText("rodo@agencja.pl");
  d.BitBtn1->click();
  EXPECT_TRUE(d.ok);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(rig.store.stored(kTermsAcceptedOption), "1");
  EXPECT_EQ(rig.store.stored(kControllerEmailOption), "rodo@agencja.pl");
  EXPECT_EQ(rig.store.stored(kTaxNumberOption), "5260250995");
  ASSERT_EQ(rig.server.reports.size(), 1);
  EXPECT_EQ(rig.server.reports[0].user, "Jan Nowak");
}

// Cancel with every check met still writes nothing to the store (writes stays 0) and sends no
// report.
TEST(ScannerSignUpDialog, AnulujStoresNothing) {
  SignUpDialogRig rig;
  rig.show();
  rig.dialog->cx_akc1->setChecked(true);
  rig.dialog->cx_akc2->setChecked(true);
  rig.dialog->cx_email->setText("rodo@agencja.pl");
  rig.dialog->BitBtn2->click();
  EXPECT_FALSE(rig.dialog->ok);
  EXPECT_EQ(rig.dialog->result(), QDialog::Rejected);
  EXPECT_EQ(rig.store.writes, 0);
  EXPECT_TRUE(rig.server.reports.isEmpty());
}

TEST(ScannerSignUpDialog, TheButtonsOpenTheTwoTermsDocuments) {
  SignUpDialogRig rig;
  rig.dialog->cxButton1->click();
  rig.dialog->cxButton2->click();
  EXPECT_EQ(rig.opened, (QList<QUrl>{QUrl("http://regulaminy.example/umowy/Lumetra_regulamin.pdf"),
                                     QUrl("http://regulaminy.example/umowy/Lumetra_umowa_powierzenia_danych.pdf")}));
  // With no terms host, a click gives exactly one message and opens nothing.
  SignUpDialogRig unset(QString{});
  unset.dialog->cxButton1->click();
  EXPECT_TRUE(unset.opened.isEmpty());
  EXPECT_EQ(unset.messages, QStringList{QString::fromUtf8(kNoTermsSiteText)});
}

// The edits are indexed from 0 and written to "aztec1_" to "aztec6_", while error_icon_shown takes
// the 1-based field number.
TEST(DeviceIdentifiersDialog, TurnsTypingIntoCapitalsAndMarksBadIdentifiers) {
  test_support::MemoryOptionsStore store;
  Options opc;
  store.load(opc);
  // Set before the dialog is built, so these values must already be present when it reads the
  // options.
  opc.set_opc_str("aztec2_", "XY98ZW76VU");
  opc.set_opc_str("aztec4_", "AB'1");
  Taztec_skaner_id_dlg d(opc);
  EXPECT_EQ(d.windowTitle(), "Identyfikatory urządzeń z których pobierane będą kody Aztec");
  EXPECT_EQ(group_titles(d), QStringList{"Identyfikatory (można podłączyć maks. 6 urządzeń)"});
  EXPECT_TRUE(texts_of_labels(d).contains("Id. 6:"));
  EXPECT_EQ(d.edits[1]->text(), "XY98ZW76VU");
  EXPECT_FALSE(d.error_icon_shown(2));
  EXPECT_TRUE(d.error_icon_shown(4)) << "a stored identifier with an apostrophe";
  d.show();

  // The same nine characters go into Id. 1 and Id. 3. Only Id. 1 gets the mark, and one more
  // letter (ten in all) clears it.
  type_text(d.edits[0], "ab12cd34e");
  type_text(d.edits[2], "ab12cd34e");
  EXPECT_EQ(d.edits[0]->text(), "AB12CD34E");
  EXPECT_TRUE(d.error_icon_shown(1)) << "nine characters in Id. 1";
  EXPECT_FALSE(d.error_icon_shown(3)) << "Id. 3 has no length rule";
  type_text(d.edits[0], "f");
  EXPECT_FALSE(d.error_icon_shown(1));

  // Typing in the middle keeps the cursor where the agent is.
  d.edits[4]->setText("AB");
  // The cursor sits between "A" and "B". The typed "x" is inserted there and the cursor moves one
  // step to 2.
  d.edits[4]->setCursorPosition(1);
  type_text(d.edits[4], "x");
  EXPECT_EQ(d.edits[4]->text(), "AXB");
  EXPECT_EQ(d.edits[4]->cursorPosition(), 2);

  // Capitals longer than the typed letters: the cursor follows the text, in
  // every identifier field.
  for (QLineEdit* edit : d.edits) {
    const QString before = edit->text();
    edit->clear();
    type_text(edit, QString::fromUtf8("straße1234"));
    EXPECT_EQ(edit->text(), "STRASSE1234") << edit->objectName().toStdString();
    EXPECT_EQ(edit->cursorPosition(), 11) << edit->objectName().toStdString();
    edit->setText(before);
  }

  // OK writes every field as it stands. Marks do not block storing.
  d.BitBtn1->click();
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(store.stored("aztec1_"), "AB12CD34EF");
  EXPECT_EQ(store.stored("aztec3_"), "AB12CD34E") << "stored as typed, wrong length or not";
  EXPECT_EQ(store.stored("aztec5_"), "AXB");
  // Id. 6 was never set or typed into, so an empty value is written.
  EXPECT_EQ(store.stored("aztec6_"), "");
}

// Cancel after typing a valid ten-character identifier leaves the store untouched.
TEST(DeviceIdentifiersDialog, AnulujStoresNothing) {
  test_support::MemoryOptionsStore store;
  Options opc;
  store.load(opc);
  Taztec_skaner_id_dlg d(opc);
  d.show();
  type_text(d.edits[0], "ab12cd34ef");
  d.BitBtn2->click();
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(store.writes, 0);
}
