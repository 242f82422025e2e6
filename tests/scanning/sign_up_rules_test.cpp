// The scanner sign-up's rules: which addresses pass, the tax number in the
// server's answer, the texts shown and the order of the checks on OK.
#include <gtest/gtest.h>

#include "scanning/sign_up_rules.h"

using namespace scanning;

namespace {
struct EmailCase {
  const char* address;
  bool valid;
};

class EmailCheck : public ::testing::TestWithParam<EmailCase> {};
}  // namespace

TEST_P(EmailCheck, FollowsTheRules) {
  EXPECT_EQ(IsValidEmail(QString::fromUtf8(GetParam().address)), GetParam().valid) << GetParam().address;
}

// The cases show several rules. A dot followed by only one character fails, while a dot right
// after "@" passes. A local part may not begin or end with a dot. Double dots, a second "@", a
// missing dot, non-ASCII letters, spaces and a trailing blank all fail.
INSTANTIATE_TEST_SUITE_P(Addresses, EmailCheck,
                         ::testing::Values(EmailCase{"a@b.cd", true},   // dot second of four
                                           EmailCase{"a@bc.d", false},  // dot third of four
                                           EmailCase{"a@.bcd", true},   // dot right after "@"
                                           EmailCase{"jan.kowalski@firma.pl", true},
                                           EmailCase{"biuro+rodo@agencja-ubezp.com.pl", true},
                                           EmailCase{"a@b.c", false},  // domain of three
                                           EmailCase{"@b.cd", false}, EmailCase{".a@b.cd", false},
                                           EmailCase{"a.@b.cd", false}, EmailCase{"a@b..cd", false},
                                           EmailCase{"a@@b.cd", false}, EmailCase{"a@b@c.de", false},  // a second "@"
                                           EmailCase{"a@bcde", false},                                 // no dot
                                           EmailCase{"ą@b.cd", false}, EmailCase{"a b@c.de", false},
                                           EmailCase{"a@b.cd ", false},  // trailing blank
                                           EmailCase{"", false}, EmailCase{"abc", false}),
                         [](const ::testing::TestParamInfo<EmailCase>& info) {
                           // Parameter names are numbered because gtest accepts only letters,
                           // digits and underscores in them, and the addresses contain "@" and
                           // ".".
                           return "Case" + std::to_string(info.index);
                         });

namespace {
struct NipCase {
  const char* reply;
  const char* parsed;
  bool kept;
};

class NipReply : public ::testing::TestWithParam<NipCase> {};
}  // namespace

// Parsing and validation are checked separately. parse_nip_reply returns the quoted text after a
// colon, whatever the key. is_tax_number then keeps only a value of exactly ten digits.
TEST_P(NipReply, GivesTheTaxNumberOnlyWhenItIsTenDigits) {
  const QString parsed = parse_nip_reply(QString::fromUtf8(GetParam().reply));
  EXPECT_EQ(parsed, QString::fromUtf8(GetParam().parsed));
  EXPECT_EQ(is_tax_number(parsed), GetParam().kept);
}

// Dashes and an eleventh digit still parse but are not kept. The HTML error page yields "Not
// Found" because a quoted text follows its colon. An unquoted value, a reply with no colon, and
// empty input all parse to an empty string.
INSTANTIATE_TEST_SUITE_P(
    Replies, NipReply,
    ::testing::Values(
        NipCase{R"({"nip":"5260250995"})", "5260250995", true},
        NipCase{R"({"result": "1234567890"})", "1234567890", true}, NipCase{"5260250995", "", false},  // no colon
        NipCase{R"({"nip":5260250995})", "", false},  // no quotes after the colon
        NipCase{R"({"nip":""})", "", false}, NipCase{R"({"nip":"526-025-09-95"})", "526-025-09-95", false},
        NipCase{R"({"nip":"52602509951"})", "52602509951", false},
        NipCase{R"(<html><body>Error: "Not Found"</body></html>)", "Not Found", false}, NipCase{"", "", false}),
    [](const ::testing::TestParamInfo<NipCase>& info) { return "Case" + std::to_string(info.index); });

// With no tax number there is no " NIP: " suffix. The date label has two spaces after its colon.
TEST(SignUpRules, LabelsCarryTheAgencyTheTaxNumberTheDateAndTheAgent) {
  const std::array<QString, 3> lines{"Agencja Ubezpieczeniowa Demo", "ul. Przykładowa 1", "00-001 Warszawa"};
  EXPECT_EQ(build_user_label(lines, QString()), "Agencja Ubezpieczeniowa Demo; ul. Przykładowa 1; 00-001 Warszawa");
  EXPECT_EQ(build_user_label(lines, "5260250995"),
            "Agencja Ubezpieczeniowa Demo; ul. Przykładowa 1; 00-001 Warszawa NIP: 5260250995");
  EXPECT_EQ(build_date_label("2024-03-05", "Jan Nowak"), "Data akceptacji:  2024-03-05; Jan Nowak");
  EXPECT_EQ(date_text(QDate(2024, 3, 5)), "2024-03-05");
}

// The checks on OK run in order: terms first, then the agreement, then the address. An invalid
// address gets the same text as a missing one, and only when all three pass is the result empty.
TEST(SignUpRules, ChecksOnOkComeInOrder) {
  EXPECT_EQ(sign_up_refusal(false, false, ""), kTermsRequiredText);
  EXPECT_EQ(sign_up_refusal(true, false, ""), kAgreementRequiredText);
  EXPECT_EQ(sign_up_refusal(true, true, ""), QString::fromUtf8(kEmailRequiredText));
  EXPECT_EQ(sign_up_refusal(true, true, "a@bc.d"), QString::fromUtf8(kEmailRequiredText));
  EXPECT_EQ(sign_up_refusal(true, true, "a@b.cd"), QString());
}

TEST(SignUpRules, TermsDocumentsAreOnTheTermsSite) {
  EXPECT_EQ(terms_document_url("regulaminy.example:8080", kTermsDocumentPath),
            "http://regulaminy.example:8080/umowy/Lumetra_regulamin.pdf");
  EXPECT_EQ(terms_document_url("regulaminy.example", kAgreementDocumentPath),
            "http://regulaminy.example/umowy/Lumetra_umowa_powierzenia_danych.pdf");
  EXPECT_EQ(terms_document_url("", kTermsDocumentPath), "");
}
