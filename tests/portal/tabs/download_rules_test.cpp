/*
 * Table-driven checks of the pure download rules: the proposed name, the caption, the overwrite
 * question, the save dialog's starting folder and the bare file name. Each test loops over a Case
 * array and streams the input into the failure message, so a failing row names itself.
 */
#include "portal/tabs/download_rules.h"

#include <QDir>
#include <gtest/gtest.h>

#include "support/temp_folder.h"

using namespace portal;

TEST(DownloadRules, ProposedName) {
  struct Case { const char* suggested; const char* proposed; };
  // In these rows, blank names and names that begin with qwe_download get the default name, while
  // the same stem in the middle of a name, as in my_qwe_download.pdf, is kept.
  const Case cases[] = {
      {"", "plik_do_pobrania"},
      {"  ", "plik_do_pobrania"},
      {"qwe_download", "plik_do_pobrania"},
      {"qwe_download.bin", "plik_do_pobrania"},
      {"qwe_download(2).pdf", "plik_do_pobrania"},
      {"polisa.pdf", "polisa.pdf"},
      {"file", "file"},
      {"my_qwe_download.pdf", "my_qwe_download.pdf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(proposed_download_name(QString::fromUtf8(c.suggested)), QString::fromUtf8(c.proposed)) << c.suggested;
  }
}

TEST(DownloadRules, Caption) {
  struct Case { bool ended; qint64 received; qint64 total; const char* caption; };
  // The percentage is truncated: 199/200 is 99.5% and shows 99%. A total of 0 or -1 counts as
  // unknown and shows bytes. received equal to total shows the bare caption even before the
  // download has ended. The 5e9/1e10 row needs 64-bit arithmetic.
  const Case cases[] = {
      {true, 10, 100, "Velmaro"},
      {true, 10, -1, "Velmaro"},
      {false, 1234, -1, "Velmaro - pobieranie pliku, pobrano: 1234 bajtów"},
      {false, 0, 0, "Velmaro - pobieranie pliku, pobrano: 0 bajtów"},
      {false, 0, 200, "Velmaro - pobieranie pliku: 0%"},
      {false, 199, 200, "Velmaro - pobieranie pliku: 99%"},
      {false, 50, 200, "Velmaro - pobieranie pliku: 25%"},
      {false, 200, 200, "Velmaro"},
      {false, 5000000000LL, 10000000000LL, "Velmaro - pobieranie pliku: 50%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(download_caption(c.ended, c.received, c.total), QString::fromUtf8(c.caption))
        << c.received << "/" << c.total;
  }
}

TEST(DownloadRules, OverwriteQuestionNamesTheFileWithoutItsFolder) {
  EXPECT_EQ(overwrite_question("/home/agent/Pobrane/polisa.pdf"),
            QString::fromUtf8("Plik o nazwie \"polisa.pdf\" istnieje. Nadpisać?"));
}

// The save dialog never starts in the program folder, nor in a folder that is gone.
TEST(DownloadRules, SaveDialogFolder) {
  test_support::TempFolder dir;
  QDir(dir.path()).mkpath("program");
  QDir(dir.path()).mkpath("docs");
  QDir(dir.path()).mkpath("last");
  const QString program = dir.file("program");
  const QString docs = dir.file("docs");
  const QString last = dir.file("last");
  // Never created, so the home folder is used as the last choice without being checked for
  // existence.
  const QString home = dir.file("home");
  struct Case { const char* what; QString remembered; QString documents; QString expected; };
  // The order is remembered, then documents, then home. A folder is chosen only if it exists and
  // is not the program folder, and the comparison sees through spellings such as a trailing "/./".
  const Case cases[] = {
      {"remembered", last, docs, last},
      {"nothing remembered", "", docs, docs},
      {"remembered folder gone", dir.file("gone"), docs, docs},
      {"remembered is the program folder", program, docs, docs},
      {"program folder written otherwise", program + "/./", docs, docs},
      {"no documents folder", "", "", home},
      {"documents folder gone", "", dir.file("gone"), home},
      {"documents is the program folder", "", program, home},
  };
  for (const Case& c : cases)
    EXPECT_EQ(portal::save_dialog_folder(c.remembered, c.documents, home, program), c.expected) << c.what;
}

TEST(DownloadRules, DownloadFileNameKeepsNoFolder) {
  struct Case { const char* proposed; const char* name; };
  // Only the last component after either kind of slash is kept. Components such as ".." or an
  // empty final part fall back to the default name.
  const Case cases[] = {
      {"polisa.pdf", "polisa.pdf"},          {"../../.bashrc", ".bashrc"},
      {"a/b/c.pdf", "c.pdf"},                {"C:\\Windows\\x.exe", "x.exe"},
      {"..", "plik_do_pobrania"},            {"dir/", "plik_do_pobrania"},
      {"plik_do_pobrania", "plik_do_pobrania"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(portal::download_file_name(QString::fromUtf8(c.proposed)), QString::fromUtf8(c.name)) << c.proposed;
}
