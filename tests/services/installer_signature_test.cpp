// The installer's signature check: only the exact file signed by the
// installation's key, for the version offered, passes; the file is read a
// piece at a time.
#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

#include "services/installer_signature.h"
#include "support/ed25519_test_key.h"
#include "support/temp_folder.h"

using services::installer_digest;
using services::is_usable_public_key;
using services::signed_message;
using services::verify_installer_signature;

namespace {

const QString kVersion = QStringLiteral("6.0.0.3");
const QByteArray kContent("#!/bin/sh\necho instalator\n");

QString write_file(const test_support::TempFolder& dir, const QByteArray& content) {
  const QString path = dir.file("setup_akt.exe");
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(content);
  return path;
}

// The process's peak resident memory in KiB, and a way to start measuring
// it afresh.
qint64 peak_resident_kib() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return -1;
}
bool reset_peak_resident() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

}  // namespace

TEST(InstallerSignature, TheSignedFileVerifiesUnderEitherKeyForm) {
  test_support::TempFolder dir;
  test_support::Ed25519TestKey key;
  const QString file = write_file(dir, kContent);
  const QByteArray signature = key.sign_release(kContent, kVersion);
  EXPECT_TRUE(verify_installer_signature(file, signature, key.public_key_base64(), kVersion));
  EXPECT_TRUE(verify_installer_signature(file, signature, key.public_key_der_base64(), kVersion));
  EXPECT_TRUE(verify_installer_signature(file, signature, "  " + key.public_key_base64() + "\n", kVersion));
}

TEST(InstallerSignature, AnythingElseFails) {
  test_support::TempFolder dir;
  test_support::Ed25519TestKey key;
  test_support::Ed25519TestKey other;
  const QByteArray signature = key.sign_release(kContent, kVersion);
  QByteArray altered = kContent;
  altered[3] = 'X';
  const QString file = write_file(dir, altered);
  EXPECT_FALSE(verify_installer_signature(file, signature, key.public_key_base64(), kVersion)) << "a changed byte";

  write_file(dir, kContent);
  EXPECT_FALSE(verify_installer_signature(file, signature, other.public_key_base64(), kVersion)) << "another key";
  EXPECT_FALSE(verify_installer_signature(file, other.sign_release(kContent, kVersion), key.public_key_base64(), kVersion)) << "another signer";
  EXPECT_FALSE(verify_installer_signature(file, QByteArray(), key.public_key_base64(), kVersion)) << "no signature";
  EXPECT_FALSE(verify_installer_signature(file, signature.toBase64(), key.public_key_base64(), kVersion)) << "not raw";
  EXPECT_FALSE(verify_installer_signature(file, signature, QString(), kVersion)) << "no key";
  EXPECT_FALSE(verify_installer_signature(dir.file("brak.exe"), signature, key.public_key_base64(), kVersion)) << "no file";
  EXPECT_FALSE(verify_installer_signature(file, signature, key.public_key_base64(), kVersion, [] { return true; }))
      << "given up on";
}

// A signature names the version it was released as: the same file offered as
// any other version does not verify, and neither does the bare file, nor a
// signature of the whole installer rather than its digest.
TEST(InstallerSignature, TheSignatureIsBoundToTheOfferedVersion) {
  test_support::TempFolder dir;
  test_support::Ed25519TestKey key;
  const QString file = write_file(dir, kContent);
  const QByteArray digest = QCryptographicHash::hash(kContent, QCryptographicHash::Sha256);
  const QByteArray signature = key.sign_release(kContent, kVersion);
  EXPECT_EQ(signed_message(digest, kVersion), digest + "\n6.0.0.3");
  EXPECT_EQ(installer_digest(file), digest);
  EXPECT_TRUE(verify_installer_signature(file, signature, key.public_key_base64(), kVersion));
  for (const QString& offered : {QStringLiteral("7.0.0.0"), QStringLiteral("6.0.0.3 "), QStringLiteral("6.0.0.30"),
                                 QString()})
    EXPECT_FALSE(verify_installer_signature(file, signature, key.public_key_base64(), offered)) << offered.toStdString();
  EXPECT_FALSE(verify_installer_signature(file, key.sign(kContent), key.public_key_base64(), kVersion))
      << "the installer alone";
  EXPECT_FALSE(verify_installer_signature(file, key.sign(kContent + "\n6.0.0.3"), key.public_key_base64(), kVersion))
      << "the installer's bytes and the version";
}

// Released as 1.0.0.0 with a last line "9zz"; served without it and offered
// as "9zz", a line break and 1.0.0.0. No signature the maker ever made, of
// either kind, passes for that offer.
TEST(InstallerSignature, AnInstallerCutBeforeItsLastLineDoesNotVerify) {
  test_support::TempFolder dir;
  test_support::Ed25519TestKey key;
  const QByteArray released("#!/bin/sh\necho 1.0.0.0\n9zz");
  const QString cut = write_file(dir, released.left(released.size() - 4));
  const QString offered = QStringLiteral("9zz\n1.0.0.0");
  EXPECT_FALSE(verify_installer_signature(cut, key.sign(released + "\n1.0.0.0"), key.public_key_base64(), offered));
  EXPECT_FALSE(verify_installer_signature(cut, key.sign_release(released, QStringLiteral("1.0.0.0")),
                                          key.public_key_base64(), offered));
  // Even a signature made for exactly that text is refused: it is no version.
  const QByteArray cut_content = released.left(released.size() - 4);
  EXPECT_FALSE(verify_installer_signature(cut, key.sign_release(cut_content, offered), key.public_key_base64(), offered));
}

// The check reads the installer a piece at a time: a large installer adds
// nothing like its size to the memory the check holds.
TEST(InstallerSignature, ALargeInstallerIsCheckedWithoutHoldingIt) {
  constexpr qint64 kSize = 512LL * 1024 * 1024;
  test_support::TempFolder dir;
  test_support::Ed25519TestKey key;
  const QString path = dir.file("setup_akt.exe");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(kContent), kContent.size());
    ASSERT_TRUE(f.resize(kSize));  // the rest reads as zeros and takes no disk
  }
  // The maker signs its digest, taken here from the zeros without the file.
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(kContent);
  const QByteArray zeros(1024 * 1024 - kContent.size(), '\0');
  hash.addData(zeros);
  const QByteArray block(1024 * 1024, '\0');
  for (qint64 i = 1; i < kSize / block.size(); ++i) hash.addData(block);
  const QByteArray signature = key.sign_release_digest(hash.result(), kVersion);

  ASSERT_TRUE(reset_peak_resident()) << "the peak of resident memory cannot be measured here";
  const qint64 before = peak_resident_kib();
  ASSERT_GT(before, 0);
  EXPECT_TRUE(verify_installer_signature(path, signature, key.public_key_base64(), kVersion));
  const qint64 grew = peak_resident_kib() - before;
  std::printf("[ figures  ] peak memory grew by %lld KiB checking a %lld MiB installer\n", static_cast<long long>(grew),
              static_cast<long long>(kSize / 1024 / 1024));
  EXPECT_LT(grew, 64 * 1024);
}

// The README's signing commands, run as a maker would, give a signature the
// program accepts.
TEST(InstallerSignature, TheMakersSigningCommandsGiveAnAcceptedSignature) {
  test_support::TempFolder dir;
  const QString installer = write_file(dir, kContent);
  QProcess shell;
  shell.setWorkingDirectory(dir.path());
  shell.start(QStringLiteral("/bin/sh"),
              {QStringLiteral("-ec"), QStringLiteral("openssl genpkey -algorithm ed25519 -out key.pem\n"
                                                     "VERSION=6.0.0.3\n"
                                                     "{ openssl dgst -sha256 -binary setup_akt.exe; printf '\\n%s' \"$VERSION\"; } > setup_akt.signed\n"
                                                     "openssl pkeyutl -sign -rawin -inkey key.pem -in setup_akt.signed -out setup_akt.exe.sig\n"
                                                     "openssl pkey -in key.pem -pubout | grep -v '^-----'\n")});
  ASSERT_TRUE(shell.waitForFinished(30000));
  ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  const QString public_key = QString::fromLatin1(shell.readAllStandardOutput()).trimmed();
  QFile sig(dir.file("setup_akt.exe.sig"));
  ASSERT_TRUE(sig.open(QIODevice::ReadOnly));
  EXPECT_TRUE(verify_installer_signature(installer, sig.readAll(), public_key, kVersion));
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
