#pragma once
#include <QDate>
#include <QString>

namespace scanning {

// What the scanner sign-up needs of the application server: the agency's tax
// number ("nip") and the record of the accepted terms ("aztec_umowa"). The
// shell hands in the real server calls; when the server cannot be reached
// they have already told the agent.
class ScannerAgreementServer {
 public:
  virtual ~ScannerAgreementServer() = default;

  struct Answer {
    bool answered = false;  // the server answered the method with status 200
    QString reply;
  };

  // "nip" for the installation's customer number.
  virtual Answer nip() = 0;
  // "aztec_umowa": the date of acceptance, the data controller's e-mail
  // address and the display name of the program user who accepted.
  virtual Answer aztec_umowa(const QDate& day, const QString& email, const QString& user) = 0;
};

}  // namespace scanning
