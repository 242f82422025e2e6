// Downloads through a real browser: the proposed name, the remembered folder,
// the overwrite question and the caption following the progress.
#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineView>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include "support/browser_test_rig.h"
#include "portal/tabs/download_handler.h"

using browser_tests::BrowserRig;

namespace {

// Lets the server hold the rest of a body until the test has seen progress.
struct Gate {
  std::atomic<bool> open{false};
  void wait() const {
    for (int i = 0; i < 3000 && !open; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
};

const size_t kSize = 200 * 1024;

std::string payload() {
  std::string body(kSize, '\0');
  for (size_t i = 0; i < kSize; ++i) body[i] = static_cast<char>('a' + i % 26);
  return body;
}

// Half the body, the gate, the other half. With `with_length` the size is
// announced; without it the body is chunked.
void route_download(test_support::FixtureHttpServer& server, const std::string& path, std::shared_ptr<Gate> gate,
                    bool with_length) {
  server.route_handler(path, [gate, with_length](const httplib::Request&, httplib::Response& response) {
    response.set_header("Content-Disposition", "attachment");
    auto body = std::make_shared<std::string>(payload());
    auto write_part = [gate, body](size_t offset, httplib::DataSink& sink) {
      if (offset >= kSize / 2) gate->wait();
      const size_t end = offset < kSize / 2 ? kSize / 2 : kSize;
      sink.write(body->data() + offset, end - offset);
      return true;
    };
    if (with_length) {
      response.set_content_provider(kSize, "application/octet-stream",
                                    [write_part](size_t offset, size_t, httplib::DataSink& sink) {
                                      return write_part(offset, sink);
                                    });
    } else {
      response.set_chunked_content_provider("application/octet-stream",
                                            [write_part](size_t offset, httplib::DataSink& sink) {
                                              if (offset >= kSize) {
                                                sink.done();
                                                return true;
                                              }
                                              return write_part(offset, sink);
                                            });
    }
  });
}

struct DownloadWatch {
  QStringList captions;
  QStringList initial_paths;
  QStringList questions;
  QString remembered;
  QString target;
  bool answer_yes = true;

  void attach(portal::DownloadHandler& handler, const QString& start_folder) {
    remembered = start_folder;
    auto& h = handler.hooks();
    h.initial_folder = [this] { return remembered; };
    h.set_initial_folder = [this](const QString& folder) { remembered = folder; };
    h.choose_save_file = [this](const QString& initial) {
      initial_paths << initial;
      return target;
    };
    h.confirm = [this](const QString& question) {
      questions << question;
      return answer_yes;
    };
    h.set_caption = [this](const QString& caption) { captions << caption; };
  }
  bool saw_caption_starting(const QString& start) const {
    for (const QString& c : captions) {
      if (c.startsWith(start)) return true;
    }
    return false;
  }
};

bool file_complete(const QString& path) { return QFileInfo(path).size() == static_cast<qint64>(kSize); }

}  // namespace

TEST(DownloadBrowser, NamelessDownloadIsProposedAsPlikDoPobraniaAndShowsPercent) {
  BrowserRig rig;
  auto gate = std::make_shared<Gate>();
  route_download(rig.server, "/dl/", gate, true);
  QDir(rig.program_folder.path()).mkpath("start");
  QDir(rig.program_folder.path()).mkpath("pobrane");
  DownloadWatch watch;
  watch.attach(rig.host->downloads(), rig.program_folder.file("start"));
  watch.target = rig.program_folder.file("pobrane/zapisany.bin");

  rig.add_tab(1, "A", rig.server.url("/dl/"), 1);
  ASSERT_TRUE(test_support::wait_until([&] { return watch.saw_caption_starting("Velmaro - pobieranie pliku: "); }));
  gate->open = true;
  ASSERT_TRUE(test_support::wait_until([&] { return file_complete(watch.target) && watch.captions.last() == "Velmaro"; }));

  ASSERT_EQ(watch.initial_paths.size(), 1);
  EXPECT_EQ(watch.initial_paths.first(), QDir(rig.program_folder.file("start")).filePath("plik_do_pobrania"));
  EXPECT_EQ(watch.remembered, QFileInfo(watch.target).absolutePath());
  EXPECT_TRUE(watch.questions.isEmpty());
  for (const QString& c : watch.captions) {
    // Before the size is known the bytes are shown.
    EXPECT_TRUE(c == "Velmaro" || c.startsWith("Velmaro - pobieranie pliku: ") || c.endsWith(" bajtów"))
        << c.toStdString();
  }
  QFile saved(watch.target);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().toStdString() == payload());
}

TEST(DownloadBrowser, ExistingFileIsOverwrittenOnlyAfterTheQuestionAndUnknownSizeShowsBytes) {
  BrowserRig rig;
  auto gate = std::make_shared<Gate>();
  route_download(rig.server, "/dl/polisa", gate, false);
  DownloadWatch watch;
  watch.attach(rig.host->downloads(), QString());
  watch.target = rig.program_folder.file("polisa.pdf");
  {
    QFile old(watch.target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stara");
  }

  rig.add_tab(1, "A", rig.server.url("/dl/polisa"), 1);
  ASSERT_TRUE(test_support::wait_until(
      [&] { return watch.saw_caption_starting("Velmaro - pobieranie pliku, pobrano: "); }));
  gate->open = true;
  ASSERT_TRUE(test_support::wait_until([&] { return file_complete(watch.target) && watch.captions.last() == "Velmaro"; }));

  ASSERT_EQ(watch.initial_paths.size(), 1);
  EXPECT_EQ(watch.initial_paths.first(), "polisa");
  ASSERT_EQ(watch.questions.size(), 1);
  EXPECT_EQ(watch.questions.first(), QString::fromUtf8("Plik o nazwie \"polisa.pdf\" istnieje. Nadpisać?"));
  for (const QString& c : watch.captions) {
    EXPECT_TRUE(c == "Velmaro" || c.endsWith(" bajtów")) << c.toStdString();
  }
}
