/*
 * Wraps one OpenSSL Ed25519 key made at construction and freed at destruction. The export methods
 * read its public half as a bare key or as DER. Release signing hashes the installer with SHA-256
 * and passes the digest, a line feed and the UTF-8 version to sign.
 */
#include "support/ed25519_test_key.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QCryptographicHash>

namespace test_support {

Ed25519TestKey::Ed25519TestKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}

Ed25519TestKey::~Ed25519TestKey() { EVP_PKEY_free(key_); }

QString Ed25519TestKey::public_key_base64() const {
  // The buffer is sized for a 32-byte Ed25519 public key; `size` is in-out, and the array is cut
  // to what OpenSSL reports.
  QByteArray raw(32, '\0');
  size_t size = raw.size();
  EVP_PKEY_get_raw_public_key(key_, reinterpret_cast<unsigned char*>(raw.data()), &size);
  raw.resize(static_cast<qsizetype>(size));
  return QString::fromLatin1(raw.toBase64());
}

QString Ed25519TestKey::public_key_der_base64() const {
  unsigned char* der = nullptr;
  // Given a null pointer, i2d_PUBKEY allocates the DER buffer itself, which is why it is freed
  // with OPENSSL_free after copying.
  const int size = i2d_PUBKEY(key_, &der);
  const QByteArray bytes(reinterpret_cast<const char*>(der), size);
  OPENSSL_free(der);
  return QString::fromLatin1(bytes.toBase64());
}

QByteArray Ed25519TestKey::sign(const QByteArray& message) const {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  QByteArray signature(64, '\0');
  size_t size = signature.size();
  // Ed25519 signs the whole message with no separate digest, so the digest type is null and one
  // EVP_DigestSign call does it.
  EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
  EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &size,
                 reinterpret_cast<const unsigned char*>(message.constData()), static_cast<size_t>(message.size()));
  EVP_MD_CTX_free(ctx);
  signature.resize(static_cast<qsizetype>(size));
  return signature;
}

QByteArray Ed25519TestKey::sign_release(const QByteArray& installer, const QString& version) const {
  return sign_release_digest(QCryptographicHash::hash(installer, QCryptographicHash::Sha256), version);
}

QByteArray Ed25519TestKey::sign_release_digest(const QByteArray& installer_sha256, const QString& version) const {
  return sign(installer_sha256 + '\n' + version.toUtf8());
}

}  // namespace test_support
