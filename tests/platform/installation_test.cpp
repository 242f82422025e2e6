/*
 * These tests cover load_installation, which reads one sectioned file of store keys, an admin
 * password hash, a customer number, agency lines and host values. It returns nullopt and fills the
 * error text when it refuses. It refuses a missing file, a file readable beyond its owner, a
 * missing or empty required key, a malformed hash, a directory, a pipe, or a file owned by another
 * user. kComplete is an accepted text that tests edit by removing or replacing one line.
 * write_file sets permissions explicitly because the loader checks them.
 */
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "platform/installation.h"
#include "support/temp_folder.h"

namespace {

// Truncate keeps a reused path from holding leftovers. Permissions are set after closing, in one
// step, to the exact given set.
void write_file(const QString& path, const QByteArray& text, QFile::Permissions perms) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
  f.close();
  f.setPermissions(perms);
}

// This holds every required key. App_Server_Host is spelled in mixed case, yet it is looked up
// later as "app_server_host".
const QByteArray kComplete =
    "[Instalacja]\n"
    "quote_store_key=Vk8d6219ryzaqm$%F\n"
    "options_store_key=Vk8d6219ryzaqm$%O\n"
    "logins_store_key=abc\n"
    "admin_password_hash=d1efefb2bea0f2974b65644d4da894de2b63d064b5e5b76084fdc5500699016f\n"
    "customer_number=12345678901234\n"
    "agency_line1=Agencja\n"
    "agency_line2=ul. Długa 1\n"
    "agency_line3=00-001 Warszawa\n"
    "App_Server_Host=example.invalid\n";

}  // namespace

TEST(Installation, ReadsEveryValueOfAnOwnerOnlyFile) {
  test_support::TempFolder dir;
  const QString path = dir.file("instalacja.ini");
  write_file(path, kComplete, QFile::ReadOwner | QFile::WriteOwner);
  QString error;
  std::optional<platform::Installation> inst = platform::load_installation(path, &error);
  ASSERT_TRUE(inst) << error.toStdString();
  EXPECT_EQ(inst->quote_store_key, "Vk8d6219ryzaqm$%F");
  EXPECT_EQ(inst->options_store_key, "Vk8d6219ryzaqm$%O");
  EXPECT_EQ(inst->logins_store_key, "abc");
  // The 14-digit number is cut to its first 10 characters.
  EXPECT_EQ(inst->customer_number, "1234567890");  // at most 10 characters
  // agency_lines counts from 0, so index 1 is agency_line2.
  EXPECT_EQ(inst->agency_lines[1], "ul. Długa 1");
  EXPECT_EQ(inst->value("app_server_host"), "example.invalid");
}

TEST(Installation, RefusesMissingFileMissingKeysEmptyKeysAndLoosePermissions) {
  test_support::TempFolder dir;
  const QString path = dir.file("instalacja.ini");
  QString error;
  // A missing file is reported before anything else.
  EXPECT_FALSE(platform::load_installation(path, &error));
  EXPECT_TRUE(error.contains("Brak pliku instalacji"));

  // The content here is complete, so the refusal comes from the group and other read bits alone.
  // The message suggests the chmod command.
  write_file(path, kComplete, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  EXPECT_FALSE(platform::load_installation(path, &error));
  EXPECT_TRUE(error.contains("chmod 600"));

  QByteArray without = kComplete;
  without.replace("agency_line2=ul. Długa 1\n", "");
  write_file(path, without, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_FALSE(platform::load_installation(path, &error));
  // The refusal message names the missing key.
  EXPECT_TRUE(error.contains("agency_line2"));

  QByteArray empty_key = kComplete;
  empty_key.replace("logins_store_key=abc", "logins_store_key=");
  write_file(path, empty_key, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_FALSE(platform::load_installation(path, &error));
  // A key that is present but empty counts as missing, and the message names it.
  EXPECT_TRUE(error.contains("logins_store_key"));
}

// The first administrator can sign in only with a real hash: anything else
// is refused before a users store could keep it.
TEST(Installation, AdminPasswordHashMustBe64HexadecimalDigits) {
  test_support::TempFolder dir;
  const QString path = dir.file("instalacja.ini");
  const QByteArray good = "d1efefb2bea0f2974b65644d4da894de2b63d064b5e5b76084fdc5500699016f";
  // Upper-case hex is accepted. Lengths of 4, 63 or 65 are refused, and so are a non-hex "g" and
  // an embedded blank at full length.
  const struct {
    QByteArray hash;
    bool accepted;
  } cases[] = {
      {good, true},
      {good.toUpper(), true},
      {"d1e0", false},
      {good + "0", false},
      {good.left(63), false},
      {good.left(63) + "g", false},
      {good.left(62) + " 8", false},
      {"admin", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hash.toStdString());
    QByteArray text = kComplete;
    // For the good case the replacement changes nothing, so the file stays as kComplete.
    text.replace(good, c.hash);
    write_file(path, text, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    const std::optional<platform::Installation> inst = platform::load_installation(path, &error);
    EXPECT_EQ(inst.has_value(), c.accepted);
    if (!c.accepted) {
      EXPECT_TRUE(error.contains("admin_password_hash")) << error.toStdString();
      EXPECT_TRUE(error.contains(QStringLiteral("Program nie może zostać uruchomiony"))) << error.toStdString();
    }
  }
}

// Each refusal names what is wrong, so the agent's administrator knows what to fix.
TEST(Installation, RefusalsSayWhatIsInTheWay) {
  test_support::TempFolder dir;
  const QString path = dir.file("instalacja.ini");
  QString error;

  // A directory at the path is refused with its own message, which does not suggest chmod.
  ASSERT_TRUE(QDir(dir.path()).mkdir("instalacja.ini"));
  EXPECT_FALSE(platform::load_installation(path, &error));
  EXPECT_TRUE(error.contains("jest katalog")) << error.toStdString();
  EXPECT_FALSE(error.contains("chmod"));
  ASSERT_TRUE(QDir(dir.path()).rmdir("instalacja.ini"));

  // A pipe in the file's place would block the start for good if it were read.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  // The pipe is refused as not a regular file, which shows the type check happens before any read.
  EXPECT_FALSE(platform::load_installation(path, &error));
  EXPECT_TRUE(error.contains("nie jest zwykłym plikiem")) << error.toStdString();
  ASSERT_TRUE(QFile::remove(path));

  write_file(path, kComplete, QFile::ReadOwner | QFile::WriteOwner);
  // Only root can give a file to another uid, so elsewhere the rest is skipped. The uid geteuid()
  // + 1 is simply a different one, and a gid of -1 leaves the group unchanged.
  if (::chown(QFile::encodeName(path).constData(), ::geteuid() + 1, static_cast<gid_t>(-1)) != 0)
    GTEST_SKIP() << "a file of another user can be made only by root";
  EXPECT_FALSE(platform::load_installation(path, &error));
  EXPECT_TRUE(error.contains("należy do innego użytkownika")) << error.toStdString();
  // Permissions are not the problem here, so the message must not point to chmod.
  EXPECT_FALSE(error.contains("chmod"));
}

// What a value reads as, however the file names it: a key named twice counts
// as it is named first (the profile API's reading), whatever the letter case
// or section it is repeated in; a value keeps every "=" after the first one,
// so a base64 key keeps its padding.
TEST(Installation, ValuesReadAsTheFileFirstGivesThem) {
  // Each case appends lines after the complete section. The first occurrence wins even when the
  // repeat differs in letter case or sits in "[instalacja]" opened again. A value keeps every "="
  // after the first, and blanks around it are trimmed.
  const struct {
    const char* name;
    QByteArray lines;  // added after the complete section
    const char* key;
    QString value;
  } cases[] = {
      {"a key named twice", "update_site_host=first.invalid\nupdate_site_host=second.invalid\n", "update_site_host",
       "first.invalid"},
      {"named again in other letters", "Update_Site_Host=first.invalid\nUPDATE_SITE_HOST=second.invalid\n",
       "update_site_host", "first.invalid"},
      {"named again in the section opened again", "[Inne]\nx=1\n[instalacja]\nApp_Server_Host=second.invalid\n",
       "app_server_host", "example.invalid"},
      {"a store key named twice", "logins_store_key=second\n", "logins_store_key", "abc"},
      {"base64 ending in one \"=\"",
       "update_public_key=11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=\n", "update_public_key",
       "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo="},
      {"base64 ending in \"==\"", "update_public_key = AAECAwQFBgcICQoLDA0ODw== \n", "update_public_key",
       "AAECAwQFBgcICQoLDA0ODw=="},
      {"\"=\" inside a value", "product_web_site=www.velmaro.example/?a=b\n", "product_web_site",
       "www.velmaro.example/?a=b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempFolder dir;
    const QString path = dir.file("instalacja.ini");
    write_file(path, kComplete + c.lines, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    const std::optional<platform::Installation> inst = platform::load_installation(path, &error);
    ASSERT_TRUE(inst) << error.toStdString();
    // Comparing std::string values makes a failure print both values in full.
    EXPECT_EQ(inst->value(QString::fromLatin1(c.key)).toStdString(), c.value.toStdString());
    // For a store key, the dedicated field must agree with value(), so both follow the first
    // occurrence.
    if (QByteArray(c.key) == "logins_store_key") {
      EXPECT_EQ(inst->logins_store_key.toStdString(), c.value.toStdString());
    }
  }
}
