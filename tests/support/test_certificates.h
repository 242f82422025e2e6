#pragma once
#include <QString>

#include "support/fixture_http_server.h"

namespace test_support {

// A private certificate authority and a server certificate for 127.0.0.1
// signed by it, made at run time by the project's certificate script (the
// one the demo uses), once per test program.
struct TestCertificates {
  bool ok = false;
  QString ca_file;
  FixtureHttpServer::Tls server;
};

// The authority the tests' clients trust.
const TestCertificates& test_certificates();
// Another authority, which no client trusts: its server certificate must be refused.
const TestCertificates& untrusted_certificates();

}  // namespace test_support
