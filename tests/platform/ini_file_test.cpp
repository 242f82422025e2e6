/*
 * These tests cover IniFile, which reads and writes sectioned key=value files. A missing file
 * reads as defaults, and section and key names match regardless of letter case. Writes take effect
 * on disk only through save(), and a rewrite keeps every key it did not touch. Any name or value
 * that would not read back the same is refused and leaves the stored content as it was. A new file
 * gets owner-only permissions, while an existing file keeps its own. The two helpers write and
 * read raw bytes, so tests can prepare exact input and inspect the exact text saved.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "support/temp_folder.h"

using platform::IniFile;

namespace {

// An ASSERT inside a void helper returns only from the helper; the calling test goes on.
void write_text(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// A file that cannot be opened reads as an empty array, with no failure raised.
QByteArray read_text(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

}  // namespace

TEST(IniFile, MissingFileReadsDefaults) {
  test_support::TempFolder dir;
  IniFile ini(dir.file("none.ini"));
  EXPECT_FALSE(ini.read_bool("Login", "save", false));
  EXPECT_EQ(ini.read_string("Login", "user", "x"), "x");
  EXPECT_EQ(ini.read_int("Wait", "Warta", 7), 7);
}

TEST(IniFile, NamesMatchCaseInsensitivelyAndOtherKeysSurviveRewrite) {
  test_support::TempFolder dir;
  const QString path = dir.file("opcje.ini");
  // The input uses CRLF line ends and includes an extra key and section. Both must survive the
  // rewrite.
  write_text(path, "[Login]\r\nsave=1\r\nuser=jan\r\nother=keep me\r\n[Extra]\r\nk=v\r\n");
  IniFile ini(path);
  EXPECT_TRUE(ini.read_bool("LOGIN", "Save", false));
  EXPECT_EQ(ini.read_string("login", "USER", ""), "jan");
  ASSERT_TRUE(ini.write_bool("Login", "SAVE", false));
  ASSERT_TRUE(ini.write_string("Login", "user", ""));
  ASSERT_TRUE(ini.save());

  IniFile again(path);
  EXPECT_EQ(again.read_string("Login", "save", ""), "0");
  // A key that is present with an empty value reads as empty, not as the default "x".
  EXPECT_EQ(again.read_string("Login", "user", "x"), "");
  EXPECT_EQ(again.read_string("Login", "other", ""), "keep me");
  EXPECT_EQ(again.read_string("Extra", "k", ""), "v");
  // The key keeps the spelling it was first written with.
  EXPECT_TRUE(read_text(path).contains("save=0"));
}

// read_bool is true for any nonzero integer and false for anything that is not an integer.
// read_int falls back to its default (99) in the same cases. Blanks around the value are trimmed
// (" 12 " gives 12), trailing letters are refused, and 2147483648, being out of int range, counts
// as no integer.
TEST(IniFile, BooleansAndIntegers) {
  struct Case {
    const char* value;
    bool as_bool;
    int as_int;
  };
  const Case cases[] = {
      {"1", true, 1}, {"0", false, 0}, {"2", true, 2}, {"-1", true, -1},
      {"abc", false, 99}, {"", false, 99}, {" 12 ", true, 12}, {"12a", false, 99},
      {"2147483648", false, 99},
  };
  test_support::TempFolder dir;
  for (const Case& c : cases) {
    // The same path is reused on each pass, and opening it write-only truncates it, so each case
    // starts from its own text alone.
    const QString path = dir.file("t.ini");
    write_text(path, QByteArray("[S]\nk=") + c.value + "\n");
    IniFile ini(path);
    EXPECT_EQ(ini.read_bool("S", "k", false), c.as_bool) << c.value;
    EXPECT_EQ(ini.read_int("S", "k", 99), c.as_int) << c.value;
  }
}

TEST(IniFile, RefusesNamesThatWouldCorruptTheFile) {
  test_support::TempFolder dir;
  IniFile ini(dir.file("wait.ini"));
  // A "]" in a section, an "=" in a key, a line break in a key, or a line break in a value would
  // change the file's structure, so each is refused. Blanks and "/" inside a name are accepted.
  EXPECT_FALSE(ini.write_string("Bad]Name", "Tak", "1"));
  EXPECT_FALSE(ini.write_string("Wait", "a=b", "1"));
  EXPECT_FALSE(ini.write_string("Wait", "line\nbreak", "1"));
  EXPECT_FALSE(ini.write_string("Wait", "k", "v\nw"));
  EXPECT_TRUE(ini.write_string("Wait", "Generali / Proama", "3"));
  ASSERT_TRUE(ini.save());
  IniFile again(dir.file("wait.ini"));
  EXPECT_EQ(again.read_int("Wait", "Generali / Proama", 0), 3);
  // Only the accepted section appears in the file, so refused writes left no trace.
  EXPECT_EQ(again.sections(), QStringList{"Wait"});
}

// Every write either comes back unchanged from the file or is refused and
// leaves the value that was there. Insurer names from the catalogue serve as
// sections and keys, so any text may arrive here.
TEST(IniFile, NamesRoundTripOrAreRefused) {
  struct Case {
    const char* what;
    QString section;
    QString key;
    bool accepted;
  };
  // A lone high surrogate has no UTF-8 form, so a name holding it could not read back and must be
  // refused.
  const QString lone_surrogate = QString(QChar(0xD800));
  // A key may hold "[", "]" or ";" inside it but may not begin with "[" or ";", and may never hold
  // "=". A section may hold "=" or begin with "[" but may not hold "]". Any blank at either end,
  // including a tab or a no-break space, is refused, and so are CR and LF.
  const Case cases[] = {
      {"plain", "Wait", "Warta", true},
      {"Polish letters", "Łączność", "Gwarancja Ś", true},
      {"blank inside", "Wait", "Generali / Proama", true},
      {"semicolon inside key", "Wait", "a;b", true},
      {"bracket inside key", "Wait", "a[b]", true},
      {"equals in section", "a=b", "Tak", true},
      {"bracket opening section", "[x", "Tak", true},
      {"empty key", "Wait", "", true},
      {"key starting with [", "Wait", "[Warta]", false},
      {"key starting with ;", "Wait", ";Warta", false},
      {"key with =", "Wait", "a=b", false},
      {"section with ]", "Bad]Name", "Tak", false},
      {"leading blank in key", "Wait", " Warta", false},
      {"trailing blank in key", "Wait", "Warta ", false},
      {"leading blank in section", " Warta", "Tak", false},
      {"trailing tab in section", "Warta\t", "Tak", false},
      {"no-break space at the end", "Wait", QString("Warta") + QChar(0x00A0), false},
      {"line break in key", "Wait", "a\nb", false},
      {"carriage return in section", "a\rb", "Tak", false},
      {"lone surrogate in key", "Wait", "a" + lone_surrogate, false},
      {"lone surrogate in section", lone_surrogate, "Tak", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case lets a refused case be checked as leaving exactly the one
    // earlier key.
    test_support::TempFolder dir;
    const QString path = dir.file("wait.ini");
    {
      IniFile ini(path);
      // Whatever is stored under a name that matches the reader's view of it.
      ASSERT_TRUE(ini.write_string("Wait", "stays", "7"));
      EXPECT_EQ(ini.write_string(c.section, c.key, "1"), c.accepted);
      ASSERT_TRUE(ini.save());
    }
    IniFile again(path);
    EXPECT_EQ(again.read_string("Wait", "stays", {}), "7");
    if (c.accepted) {
      EXPECT_EQ(again.read_string(c.section, c.key, "missing"), "1");
      EXPECT_TRUE(again.sections().contains(c.section));
    } else {
      EXPECT_EQ(again.sections(), QStringList{"Wait"});
      EXPECT_EQ(again.keys("Wait"), QStringList{"stays"});
    }
  }
}

TEST(IniFile, RefusedWriteKeepsTheStoredValue) {
  test_support::TempFolder dir;
  const QString path = dir.file("opcje.ini");
  write_text(path, "[Login]\r\nuser=jan\r\n");
  IniFile ini(path);
  // Both the line break and the lone low surrogate are refused. The value in memory stays "jan"
  // even without a save or reload.
  EXPECT_FALSE(ini.write_string("Login", "user", "a\nb"));
  EXPECT_FALSE(ini.write_string("Login", "user", QString("x") + QChar(0xDC00)));
  EXPECT_EQ(ini.read_string("Login", "user", {}), "jan");
}

TEST(IniFile, NewFileIsOwnerOnlyAndAnExistingOneKeepsItsPermissions) {
  // Owner, group and others; Qt's "user" bits repeat one of them.
  const QFile::Permissions kModeBits(0x7077);
  test_support::TempFolder dir;
  const QString fresh = dir.file("wait.ini");
  IniFile a(fresh);
  ASSERT_TRUE(a.write_int("Wait", "Warta", 3));
  ASSERT_TRUE(a.save());
  // The masked bits must be exactly owner read and write for a file the class creates.
  EXPECT_EQ(QFile::permissions(fresh) & kModeBits, QFile::ReadOwner | QFile::WriteOwner);

  const QString shared = dir.file("shared.ini");
  write_text(shared, "[S]\r\nk=v\r\n");
  const QFile::Permissions loose = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(shared, loose));
  IniFile b(shared);
  ASSERT_TRUE(b.write_string("S", "k", "w"));
  ASSERT_TRUE(b.save());
  // The rewrite keeps the group and other read bits the file already had.
  EXPECT_EQ(QFile::permissions(shared) & kModeBits, loose);
}
