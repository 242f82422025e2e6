#include "services/installer_signature.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QFile>
#include <memory>

#include "data/text_routines.h"

namespace services {

namespace {

constexpr int kKeySize = 32;
constexpr int kSignatureSize = 64;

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
  if (bytes.size() == kKeySize) return PkeyPtr(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, data, kKeySize));
  const unsigned char* cursor = data;
  PkeyPtr key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(bytes.size())));
  // The whole text must be the one key, and an Ed25519 one.
  if (!key || cursor != data + bytes.size() || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) return nullptr;
  return key;
}

}  // namespace

bool is_usable_public_key(const QString& public_key_base64) { return public_key(public_key_base64) != nullptr; }

QByteArray signed_message(const QByteArray& installer, const QString& offered_version) {
  return installer + '\n' + text_to_cp1250(offered_version);
}

bool verify_installer_signature(const QString& file_name, const QByteArray& signature,
                                const QString& public_key_base64, const QString& offered_version) {
  if (signature.size() != kSignatureSize) return false;
  const PkeyPtr key = public_key(public_key_base64);
  if (!key) return false;
  QFile file(file_name);
  if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) return false;
  // Ed25519 signs the message in one piece: the file and the version go
  // into one buffer.
  const QByteArray message = signed_message(file.readAll(), offered_version);
  if (message.size() <= file.size()) return false;
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
         EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                          static_cast<size_t>(signature.size()),
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<size_t>(message.size())) == 1;
}

}  // namespace services
