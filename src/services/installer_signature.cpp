/*
 * Checks a downloaded installer against an Ed25519 signature with OpenSSL. The public key is
 * decoded from base64, either as a raw key or as a DER key structure. The file's SHA-256 digest is
 * taken in pieces, with a stop check between them. The digest is then joined to the version text
 * to form the signed message. verify_installer_signature runs these steps cheapest first and fails
 * at the first one that does not hold.
 */
#include "services/installer_signature.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QCryptographicHash>
#include <QFile>
#include <memory>

#include "services/update_version.h"

namespace services {

namespace {

constexpr int kKeySize = 32;
constexpr int kSignatureSize = 64;
constexpr int kDigestSize = 32;
// The piece of the installer held at a time while its digest is taken.
constexpr qint64 kDigestPieceBytes = 1024 * 1024;

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

PkeyPtr public_key(const QString& public_key_base64) {
  const auto decoded =
      QByteArray::fromBase64Encoding(public_key_base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return nullptr;
  const QByteArray& bytes = *decoded;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  // Exactly 32 decoded bytes are taken as the bare key; any other length is parsed as DER.
  if (bytes.size() == kKeySize) return PkeyPtr(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, data, kKeySize));
  const unsigned char* cursor = data;
  // d2i_PUBKEY moves the cursor past the bytes it used, so trailing bytes after the key show up in
  // the check below.
  PkeyPtr key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(bytes.size())));
  // The whole text must be the one key, and an Ed25519 one.
  if (!key || cursor != data + bytes.size() || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) return nullptr;
  return key;
}

}  // namespace

bool is_usable_public_key(const QString& public_key_base64) { return public_key(public_key_base64) != nullptr; }

std::optional<QByteArray> installer_digest(const QString& file_name, const StopRequested& stop) {
  QFile file(file_name);
  // An empty file gives no digest, so it can never verify.
  if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) return std::nullopt;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  QByteArray piece(kDigestPieceBytes, Qt::Uninitialized);
  for (;;) {
    // Asked before each 1 MiB read, so giving up waits at most one piece.
    if (stop && stop()) return std::nullopt;
    const qint64 read = file.read(piece.data(), piece.size());
    if (read < 0) return std::nullopt;
    if (read == 0) break;
    hash.addData(QByteArrayView(piece.constData(), read));
  }
  return hash.result();
}

// For example, 32 digest bytes, a line feed and "2.4" make a 36-byte message.
QByteArray signed_message(const QByteArray& installer_digest, const QString& offered_version) {
  return installer_digest + '\n' + offered_version.toLatin1();
}

bool verify_installer_signature(const QString& file_name, const QByteArray& signature,
                                const QString& public_key_base64, const QString& offered_version,
                                const StopRequested& stop) {
  // These checks are cheap and come before any of the file is read.
  if (signature.size() != kSignatureSize || !is_version_text(offered_version)) return false;
  const PkeyPtr key = public_key(public_key_base64);
  if (!key) return false;
  const std::optional<QByteArray> digest = installer_digest(file_name, stop);
  if (!digest || digest->size() != kDigestSize) return false;
  const QByteArray message = signed_message(*digest, offered_version);
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  // With Ed25519 the whole message goes to one EVP_DigestVerify call, which returns 1 only for a
  // valid signature.
  return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
         EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                          static_cast<size_t>(signature.size()),
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<size_t>(message.size())) == 1;
}

}  // namespace services
