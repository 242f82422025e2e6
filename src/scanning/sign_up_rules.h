#pragma once
#include <QDate>
#include <QString>
#include <array>

// The rules of the scanner sign-up that need no window: the e-mail check, the
// tax number from the server's answer, the label texts and the order of the
// checks on OK.
namespace scanning {

inline constexpr char kTermsRequiredText[] = "Akceptacja regulaminu jest konieczna do korzystania ze skanera.";
inline constexpr char kAgreementRequiredText[] = "Akceptacja umowy jest konieczna do korzystania ze skanera.";
inline constexpr char kEmailRequiredText[] =
    "Podanie prawidłowego adresu email administratora danych osobowych jest konieczna do korzystania ze skanera.";

// Every character is "+", "-", ".", "_", an ASCII digit or an ASCII letter.
bool IsAllowedEmailText(const QString& text);
// An address with one "@", a non-empty local part, a domain of at least four
// characters whose first "." is not among its last two, no "..", "@@" or ".@",
// not starting with "." or "@", and only the allowed characters.
bool IsValidEmail(const QString& value);

// The tax number in the answer to "nip": the text after the first ":", past
// the next double quote, up to the following one. No colon gives nothing.
QString parse_nip_reply(const QString& reply);
// A Polish tax number as the program keeps it: exactly ten digits.
bool is_tax_number(const QString& text);

// "line1; line2; line3", then " NIP: " and the tax number when there is one.
QString build_user_label(const std::array<QString, 3>& agency_lines, const QString& nip);
// "Data akceptacji: " + " " + date + "; " + agent.
QString build_date_label(const QString& date, const QString& agent);
// Dates of the sign-up as the options keep them.
QString date_text(const QDate& day);

// The terms documents on the terms site (plain HTTP).
inline constexpr char kTermsDocumentPath[] = "/umowy/Lumetra_regulamin.pdf";
inline constexpr char kAgreementDocumentPath[] = "/umowy/Lumetra_umowa_powierzenia_danych.pdf";
inline constexpr char kNoTermsSiteText[] =
    "Adres strony z regulaminem nie jest ustawiony (terms_site_host w pliku instalacja.ini).";
// "http://" + the host + the path; empty when no host is set.
QString terms_document_url(const QString& terms_site_host, const char* path);

// The message of the first check that fails on OK, in the order the agent
// meets them; empty when all pass.
QString sign_up_refusal(bool terms_ticked, bool agreement_ticked, const QString& email);

}  // namespace scanning
