// The installer's signature check: only the exact file signed by the
// installation's key, for the version offered, passes.
#include <gtest/gtest.h>
#include <QFile>

#include "services/installer_signature.h"
#include "support/ed25519_test_key.h"
#include "support/temp_folder.h"

using services::is_usable_public_key;
using services::signed_message;
using services::verify_installer_signature;

namespace {

const QString kVersion = QStringLiteral("6.0.0.3");

QString write_file(const test_support::TempFolder& dir, const QByteArray& content) {
  const QString path = dir.file("setup_akt.exe");
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(content);
  return path;
}

}  // namespace

TEST(InstallerSignature, TheSignedFileVerifiesUnderEitherKeyForm) {
  test_support::TempFolder dir;
  test_support::Ed25519TestKey key;
  const QByteArray content("#!/bin/sh\necho instalator\n");
  const QString file = write_file(dir, content);
  const QByteArray signature = key.sign(signed_message(content, kVersion));
  EXPECT_TRUE(verify_installer_signature(file, signature, key.public_key_base64(), kVersion));
  EXPECT_TRUE(verify_installer_signature(file, signature, key.public_key_der_base64(), kVersion));
  EXPECT_TRUE(verify_installer_signature(file, signature, "  " + key.public_key_base64() + "\n", kVersion));
}

TEST(InstallerSignature, AnythingElseFails) {
  test_support::TempFolder dir;
  test_support::Ed25519TestKey key;
  test_support::Ed25519TestKey other;
  const QByteArray content("#!/bin/sh\necho instalator\n");
  const QByteArray signature = key.sign(signed_message(content, kVersion));
  QByteArray altered = content;
  altered[3] = 'X';
  const QString file = write_file(dir, altered);
  EXPECT_FALSE(verify_installer_signature(file, signature, key.public_key_base64(), kVersion)) << "a changed byte";

  write_file(dir, content);
  EXPECT_FALSE(verify_installer_signature(file, signature, other.public_key_base64(), kVersion)) << "another key";
  EXPECT_FALSE(verify_installer_signature(file, other.sign(signed_message(content, kVersion)), key.public_key_base64(), kVersion)) << "another signer";
  EXPECT_FALSE(verify_installer_signature(file, QByteArray(), key.public_key_base64(), kVersion)) << "no signature";
  EXPECT_FALSE(verify_installer_signature(file, signature.toBase64(), key.public_key_base64(), kVersion)) << "not raw";
  EXPECT_FALSE(verify_installer_signature(file, signature, QString(), kVersion)) << "no key";
  EXPECT_FALSE(verify_installer_signature(dir.file("brak.exe"), signature, key.public_key_base64(), kVersion)) << "no file";
}

// A signature names the version it was released as: the same file offered as
// any other version does not verify, and neither does the bare file.
TEST(InstallerSignature, TheSignatureIsBoundToTheOfferedVersion) {
  test_support::TempFolder dir;
  test_support::Ed25519TestKey key;
  const QByteArray content("#!/bin/sh\necho instalator\n");
  const QString file = write_file(dir, content);
  const QByteArray signature = key.sign(signed_message(content, kVersion));
  EXPECT_EQ(signed_message(content, kVersion), content + "\n6.0.0.3");
  EXPECT_TRUE(verify_installer_signature(file, signature, key.public_key_base64(), kVersion));
  for (const QString& offered : {QStringLiteral("7.0.0.0"), QStringLiteral("6.0.0.3 "), QStringLiteral("6.0.0.30"),
                                 QString()})
    EXPECT_FALSE(verify_installer_signature(file, signature, key.public_key_base64(), offered)) << offered.toStdString();
  EXPECT_FALSE(verify_installer_signature(file, key.sign(content), key.public_key_base64(), kVersion))
      << "the installer alone";
}

TEST(InstallerSignature, OnlyEd25519KeysAreUsable) {
  test_support::Ed25519TestKey key;
  EXPECT_TRUE(is_usable_public_key(key.public_key_base64()));
  EXPECT_TRUE(is_usable_public_key(key.public_key_der_base64()));
  EXPECT_FALSE(is_usable_public_key(QString()));
  EXPECT_FALSE(is_usable_public_key(QStringLiteral("nie-base64!")));
  EXPECT_FALSE(is_usable_public_key(QString::fromLatin1(QByteArray(31, 'k').toBase64())));
  // The DER form with something after it is not one key.
  EXPECT_FALSE(is_usable_public_key(
      QString::fromLatin1((QByteArray::fromBase64(key.public_key_der_base64().toLatin1()) + "x").toBase64())));
}
