#pragma once
#include <QByteArray>
#include <QString>

namespace services {

// Ed25519 over the whole installer file followed by a line feed and the
// version text the version page offered, checked with OpenSSL before the
// file is made executable. Binding the version means that whoever answers
// the plain-HTTP version page cannot offer an older signed installer as a
// newer version: its signature names the version it was released as. The public key is the installation's "update_public_key"
// in base64: either the bare 32-byte key or its DER SubjectPublicKeyInfo (the
// body of the PEM file "openssl pkey -pubout" writes). The signature is the
// raw 64 bytes that "openssl pkeyutl -sign -rawin" writes.

// True when the text holds an Ed25519 public key in one of those forms.
bool is_usable_public_key(const QString& public_key_base64);

// What a release's signature covers: the installer's bytes, "\n" and the
// offered version text in Windows-1250 (the page's own bytes before its "|").
QByteArray signed_message(const QByteArray& installer, const QString& offered_version);

// True only when `signature` is a valid signature, under the key, of the
// file's whole content bound to `offered_version`. A missing key, file or
// signature is never valid.
bool verify_installer_signature(const QString& file_name, const QByteArray& signature,
                                const QString& public_key_base64, const QString& offered_version);

}  // namespace services
