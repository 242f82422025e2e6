#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace test_support {

// A fresh Ed25519 key pair for one test: signs like "openssl pkeyutl -sign
// -rawin", signs releases as the maker does (the installer's SHA-256, a line
// feed and the version) and gives its public key in the forms the
// installation file takes.
class Ed25519TestKey {
 public:
  Ed25519TestKey();
  ~Ed25519TestKey();
  Ed25519TestKey(const Ed25519TestKey&) = delete;
  Ed25519TestKey& operator=(const Ed25519TestKey&) = delete;

  // The bare 32-byte key, base64.
  QString public_key_base64() const;
  // The DER SubjectPublicKeyInfo, base64 (the body of "openssl pkey -pubout").
  QString public_key_der_base64() const;
  // The raw 64-byte signature of `message`.
  QByteArray sign(const QByteArray& message) const;
  // A release's signature: of the installer's SHA-256 digest, "\n" and the
  // version text, as the maker's signing command builds it.
  QByteArray sign_release(const QByteArray& installer, const QString& version) const;
  // The same from the digest alone, for an installer never held whole.
  QByteArray sign_release_digest(const QByteArray& installer_sha256, const QString& version) const;

 private:
  EVP_PKEY* key_ = nullptr;
};

}  // namespace test_support
