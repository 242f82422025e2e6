#pragma once
#include <QDate>
#include <QString>
#include <array>
#include <optional>

class Options;

namespace scanning {

class ScannerAgreementServer;

// The options of the sign-up.
inline constexpr char kTermsAcceptedOption[] = "aztec_skaner_reg";      // 1 = the service terms accepted
inline constexpr char kAgreementAcceptedOption[] = "aztec_skaner_umo";  // 1 = the data agreement accepted
inline constexpr char kAcceptanceDateOption[] = "aztec_skaner_dat";     // "yyyy-mm-dd"
inline constexpr char kControllerEmailOption[] = "aztec_skaner_ema";    // the data controller's address
inline constexpr char kTaxNumberOption[] = "aztec_skaner_nip";          // ten digits, once known
// Who accepted, and whether the server has confirmed the acceptance: until it
// has, the acceptance is sent again each time the scanner is opened.
inline constexpr char kAcceptedByOption[] = "aztec_skaner_usr";
inline constexpr char kAcceptanceReportedOption[] = "aztec_skaner_wys";  // 1 = the server answered

// Who signs up: the agency as the installation names it, and the program user.
struct SignUpIdentity {
  std::array<QString, 3> agency_lines;
  QString agent;  // display name of the signed-in program user
};

// The sign-up's work without its window: what the dialog shows at opening,
// the tax number fetched when none is stored, and on OK the checks, the
// stored acceptance and its report to the server.
class ScannerSignUp {
 public:
  ScannerSignUp(Options& opc, ScannerAgreementServer& server, SignUpIdentity identity, QDate today);

  // The values the dialog starts with, from the options.
  void FormCreate();
  // When no tax number is stored, asks the server for it. Only ten digits
  // count; anything else is neither shown nor kept, and is asked again next time.
  void FormShow();
  // OK: the message of the first failed check (the dialog stays open), or
  // empty when the acceptance was stored (and sent) and the dialog may close.
  QString BitBtn1Click(bool terms_ticked, bool agreement_ticked, const QString& email);
  // Reports the acceptance; the report is marked done once the server answered.
  void wyslij_agent_fakt(const QString& email);

  bool ok = false;
  QString nip;
  QString agent;
  // What the dialog shows.
  QString lb_user;
  QString lb_data;
  bool terms_ticked = false;
  bool agreement_ticked = false;
  QString email;

 private:
  Options& opc_;
  ScannerAgreementServer& server_;
  SignUpIdentity identity_;
  QDate today_;
};

// An acceptance as it goes to the server ("aztec_umowa").
struct AcceptanceReport {
  QDate day;
  QString email;
  QString user;
};

// Each time the scanner is opened, an acceptance stored here that the server
// has not confirmed yet is sent again, with its own date, address and user
// (`current_user` when the acceptance names none): this is that report, or
// nothing when there is none to send.
std::optional<AcceptanceReport> unreported_acceptance(const Options& opc, const QString& current_user,
                                                      const QDate& today);
// The server has taken the acceptance: it is not sent again.
void mark_acceptance_reported(Options& opc);

// The report above sent and marked, in one blocking step.
void resend_unreported_acceptance(Options& opc, ScannerAgreementServer& server, const QString& current_user,
                                  const QDate& today);

}  // namespace scanning
