#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "scanning/scanner_agreement_server.h"

namespace test_support {

// The application server's two scanner methods, answered as the test sets
// them, with every call kept.
struct FakeAgreementServer : scanning::ScannerAgreementServer {
  struct Report {
    QDate day;
    QString email;
    QString user;
  };

  Answer nip_answer{true, QStringLiteral("{\"nip\":\"5260250995\"}")};
  bool umowa_answered = true;
  int nip_calls = 0;
  QList<Report> reports;

  Answer nip() override {
    ++nip_calls;
    return nip_answer;
  }
  Answer aztec_umowa(const QDate& day, const QString& email, const QString& user) override {
    reports << Report{day, email, user};
    return {umowa_answered, umowa_answered ? QStringLiteral("ok") : QString()};
  }
};

}  // namespace test_support
