#pragma once
#include <QByteArray>
#include <QString>

namespace services {

// Ed25519 over the whole installer file, checked with OpenSSL before the file
// is made executable. The public key is the installation's "update_public_key"
// in base64: either the bare 32-byte key or its DER SubjectPublicKeyInfo (the
// body of the PEM file "openssl pkey -pubout" writes). The signature is the
// raw 64 bytes that "openssl pkeyutl -sign -rawin" writes.

// True when the text holds an Ed25519 public key in one of those forms.
bool is_usable_public_key(const QString& public_key_base64);

// True only when `signature` is a valid signature of the file's whole content
// under the key. A missing key, file or signature is never valid.
bool verify_installer_signature(const QString& file_name, const QByteArray& signature,
                                const QString& public_key_base64);

}  // namespace services
