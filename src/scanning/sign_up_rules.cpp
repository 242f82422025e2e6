/*
 * Window-free checks and texts for the sign-up: e-mail validation in two passes, the tax number
 * taken from the server's answer, the label strings, and the ordered refusal messages that
 * ScannerSignUp returns.
 */
#include "scanning/sign_up_rules.h"

#include "data/text_routines.h"
#include "platform/decimal_digits.h"
#include "platform/http_client.h"

namespace scanning {

bool IsAllowedEmailText(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool allowed = u == u'+' || u == u'-' || u == u'.' || u == u'_' || (u >= u'0' && u <= u'9') ||
                         (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
    if (!allowed) return false;
  }
  return true;
}

bool IsValidEmail(const QString& value) {
  if (!value.contains(u'@')) return false;
  if (value.contains(QStringLiteral("..")) || value.contains(QStringLiteral("@@")) ||
      value.contains(QStringLiteral(".@")))
    return false;
  if (value.startsWith(u'.') || value.startsWith(u'@')) return false;
  // Only the first "@" splits the address; any later "@" lands in the domain and fails
  // IsAllowedEmailText there.
  const qsizetype at = value.indexOf(u'@');
  const QString local = value.left(at);
  const QString domain = value.mid(at + 1);
  if (local.isEmpty() || domain.size() < 4) return false;
  const qsizetype dot = domain.indexOf(u'.');
  // 1-based position of the first dot at most length - 2.
  if (dot < 0 || dot + 1 > domain.size() - 2) return false;
  return IsAllowedEmailText(local) && IsAllowedEmailText(domain);
}

QString parse_nip_reply(const QString& reply) {
  QString rest = reply;
  // A separator that is missing empties the rest, so nothing is found.
  take_token(rest, u':');
  // Example: {"nip":"1234567890"} leaves "1234567890"} after the colon, then 1234567890"} after
  // the quote, and 1234567890 up to the next quote.
  take_token(rest, u'"');
  return text_before_char(rest, u'"');
}

bool is_tax_number(const QString& text) {
  return text.size() == 10 && platform::strict_digits(text, 10).has_value();
}

QString build_user_label(const std::array<QString, 3>& agency_lines, const QString& nip) {
  QString label = agency_lines[0] + QStringLiteral("; ") + agency_lines[1] + QStringLiteral("; ") + agency_lines[2];
  if (!nip.isEmpty()) label += QStringLiteral(" NIP: ") + nip;
  return label;
}

QString build_date_label(const QString& date, const QString& agent) {
  return QStringLiteral("Data akceptacji: ") + u' ' + date + QStringLiteral("; ") + agent;
}

QString date_text(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

QString terms_document_url(const QString& terms_site_host, const char* path) {
  return platform::service_url(QStringLiteral("http"), terms_site_host, QString::fromLatin1(path));
}

QString sign_up_refusal(bool terms_ticked, bool agreement_ticked, const QString& email) {
  if (!terms_ticked) return QString::fromUtf8(kTermsRequiredText);
  if (!agreement_ticked) return QString::fromUtf8(kAgreementRequiredText);
  // An empty address and a malformed one get the same message.
  if (email.isEmpty() || !IsValidEmail(email)) return QString::fromUtf8(kEmailRequiredText);
  return {};
}

}  // namespace scanning
