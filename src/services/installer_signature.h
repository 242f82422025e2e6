#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace services {

// Ed25519 over the installer's SHA-256 digest followed by a line feed and the
// version text the version page offered, checked with OpenSSL before the
// file is made executable. Binding the version means that whoever answers
// the plain-HTTP version page cannot offer an older signed installer as a
// newer version: its signature names the version it was released as. The
// digest has a fixed length and the version is digits and dots only, so the
// signed text cannot be split at another place (a shortened installer with
// its tail moved in front of the version). Signing the digest rather than
// the file lets the check read the installer a piece at a time.
//
// The public key is the installation's "update_public_key" in base64: either
// the bare 32-byte key or its DER SubjectPublicKeyInfo (the body of the PEM
// file "openssl pkey -pubout" writes). The signature is the raw 64 bytes that
// "openssl pkeyutl -sign -rawin" writes.

// Asked between pieces of a long check; true gives up on it.
using StopRequested = std::function<bool()>;

// True when the text holds an Ed25519 public key in one of those forms.
bool is_usable_public_key(const QString& public_key_base64);

// The SHA-256 of the file, read a piece at a time (never the whole file in
// memory). Nothing when the file cannot be read, is empty, or `stop` asked
// to give up.
std::optional<QByteArray> installer_digest(const QString& file_name, const StopRequested& stop = {});

// What a release's signature covers: the installer's 32-byte SHA-256 digest,
// "\n" and the offered version text (ASCII digits and dots).
QByteArray signed_message(const QByteArray& installer_digest, const QString& offered_version);

// True only when `signature` is a valid signature, under the key, of the
// file's digest bound to `offered_version`, and the version is a version
// text. A missing key, file or signature is never valid; neither is a check
// that `stop` gave up on. Reads the file a piece at a time: meant for a
// worker, since a large installer takes a while.
bool verify_installer_signature(const QString& file_name, const QByteArray& signature,
                                const QString& public_key_base64, const QString& offered_version,
                                const StopRequested& stop = {});

}  // namespace services
