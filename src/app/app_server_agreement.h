#pragma once
#include <QString>

#include "scanning/scanner_agreement_server.h"

namespace services {
class AppServerClient;
}

// The scanner sign-up's two server methods as calls to the application
// server, for the installation's customer number. A server that cannot be
// reached has told the agent by the time a call returns.
class AppServerAgreement : public scanning::ScannerAgreementServer {
 public:
  AppServerAgreement(services::AppServerClient& server, QString customer_number);

  Answer nip() override;
  Answer aztec_umowa(const QDate& day, const QString& email, const QString& user) override;

 private:
  services::AppServerClient& server_;
  QString customer_number_;
};
