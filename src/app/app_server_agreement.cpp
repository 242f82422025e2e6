/*
 * Both scanner sign-up calls go to the application server with this installation's customer number
 * in their parameters. The scanner failure text is passed along as the text the client uses when a
 * call fails. Each answer pairs the reply's reachable flag with its reply text.
 */
#include "app/app_server_agreement.h"

#include "services/app_server_client.h"
#include "services/app_server_methods.h"

AppServerAgreement::AppServerAgreement(services::AppServerClient& server, QString customer_number)
    : server_(server), customer_number_(std::move(customer_number)) {}

AppServerAgreement::Answer AppServerAgreement::nip() {
  const services::ServerReply reply =
      server_.wywolaj_serwer(QString::fromLatin1(services::kNipMethod), services::nip_params(customer_number_),
                             QString::fromUtf8(services::kScannerFailureText));
  return {reply.reachable, reply.reply};
}

AppServerAgreement::Answer AppServerAgreement::aztec_umowa(const QDate& day, const QString& email,
                                                           const QString& user) {
  const services::ServerReply reply =
      server_.wywolaj_serwer(QString::fromLatin1(services::kAztecUmowaMethod),
                             services::aztec_umowa_params(customer_number_, day, email, user),
                             QString::fromUtf8(services::kScannerFailureText));
  return {reply.reachable, reply.reply};
}
