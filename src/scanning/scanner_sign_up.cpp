/*
 * Drives the scanner sign-up against the stored options and the application server. FormCreate
 * fills the dialog fields from the options, and FormShow fetches the tax number when none is
 * stored. BitBtn1Click checks the input, stores the acceptance with its reported flag cleared,
 * saves, and then reports it; the flag is set only once aztec_umowa answers.
 * resend_unreported_acceptance later repeats that report from the stored values alone.
 */
#include "scanning/scanner_sign_up.h"

#include "data/options/options.h"
#include "scanning/scanner_agreement_server.h"
#include "scanning/sign_up_rules.h"

namespace scanning {

namespace {

QString option(const char* name) { return QString::fromLatin1(name); }

// Only an answered call marks the report done; otherwise the reported option stays 0 and the next
// resend tries again.
void mark_reported(Options& opc, const ScannerAgreementServer::Answer& answer) {
  if (answer.answered) mark_acceptance_reported(opc);
}

}  // namespace

ScannerSignUp::ScannerSignUp(Options& opc, ScannerAgreementServer& server, SignUpIdentity identity, QDate today)
    : opc_(opc), server_(server), identity_(std::move(identity)), today_(today) {}

void ScannerSignUp::FormCreate() {
  ok = false;
  agent = identity_.agent;
  // An acceptance not yet stored shows today's date rather than an empty one.
  QString date = opc_.get_opc_str(option(kAcceptanceDateOption), QString());
  if (date.isEmpty()) date = date_text(today_);
  lb_data = build_date_label(date, agent);
  // Only the stored value 1 ticks a box; a missing option reads as 0.
  terms_ticked = opc_.get_opc_int(option(kTermsAcceptedOption), 0) == 1;
  agreement_ticked = opc_.get_opc_int(option(kAgreementAcceptedOption), 0) == 1;
  email = opc_.get_opc_str(option(kControllerEmailOption), QString());
  nip = opc_.get_opc_str(option(kTaxNumberOption), QString());
  lb_user = build_user_label(identity_.agency_lines, nip);
}

void ScannerSignUp::FormShow() {
  if (!nip.isEmpty()) return;
  const ScannerAgreementServer::Answer answer = server_.nip();
  if (!answer.answered) return;
  // An error page answering "nip" can hold a colon and quotes: only a real
  // tax number is taken, or garbage would be stored and never asked again.
  const QString parsed = parse_nip_reply(answer.reply);
  // Nothing goes into the options here; a fetched number is stored only when OK succeeds.
  if (!is_tax_number(parsed)) return;
  nip = parsed;
  lb_user = build_user_label(identity_.agency_lines, nip);
}

QString ScannerSignUp::BitBtn1Click(bool terms, bool agreement, const QString& address) {
  const QString refusal = sign_up_refusal(terms, agreement, address);
  if (!refusal.isEmpty()) return refusal;
  ok = true;
  terms_ticked = terms;
  agreement_ticked = agreement;
  email = address;
  opc_.set_opc_int(option(kTermsAcceptedOption), 1);
  opc_.set_opc_int(option(kAgreementAcceptedOption), 1);
  opc_.set_opc_str(option(kAcceptanceDateOption), date_text(today_));
  opc_.set_opc_str(option(kControllerEmailOption), address);
  if (!nip.isEmpty()) opc_.set_opc_str(option(kTaxNumberOption), nip);
  opc_.set_opc_str(option(kAcceptedByOption), agent);
  // The flag is cleared and saved before the server call, so an acceptance whose report never
  // completes is still found unreported at the next opening.
  opc_.set_opc_int(option(kAcceptanceReportedOption), 0);
  opc_.zapisz_opc();
  wyslij_agent_fakt(address);
  return {};
}

void ScannerSignUp::wyslij_agent_fakt(const QString& address) {
  // An unreachable server does not undo the acceptance; it is sent again later.
  mark_reported(opc_, server_.aztec_umowa(today_, address, agent));
}

std::optional<AcceptanceReport> unreported_acceptance(const Options& opc, const QString& current_user,
                                                      const QDate& today) {
  // With terms at 1 and the reported flag at 0 or absent there is a report; otherwise there is
  // nothing to send.
  if (opc.get_opc_int(option(kTermsAcceptedOption), 0) != 1) return std::nullopt;
  if (opc.get_opc_int(option(kAcceptanceReportedOption), 0) == 1) return std::nullopt;
  AcceptanceReport report;
  report.day =
      QDate::fromString(opc.get_opc_str(option(kAcceptanceDateOption), QString()), QStringLiteral("yyyy-MM-dd"));
  // A stored date that is missing or not in yyyy-MM-dd form parses as invalid and falls back to
  // `today`.
  if (!report.day.isValid()) report.day = today;
  report.user = opc.get_opc_str(option(kAcceptedByOption), QString());
  if (report.user.isEmpty()) report.user = current_user;
  report.email = opc.get_opc_str(option(kControllerEmailOption), QString());
  return report;
}

void mark_acceptance_reported(Options& opc) {
  opc.set_opc_int(option(kAcceptanceReportedOption), 1);
  opc.zapisz_opc();
}

void resend_unreported_acceptance(Options& opc, ScannerAgreementServer& server, const QString& current_user,
                                  const QDate& today) {
  const std::optional<AcceptanceReport> report = unreported_acceptance(opc, current_user, today);
  if (!report) return;
  if (server.aztec_umowa(report->day, report->email, report->user).answered) mark_acceptance_reported(opc);
}

}  // namespace scanning
