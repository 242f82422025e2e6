#include "portal/tabs/download_rules.h"

#include <gtest/gtest.h>

using namespace portal;

TEST(DownloadRules, ProposedName) {
  struct Case { const char* suggested; const char* proposed; };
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
