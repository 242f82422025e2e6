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

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "data/text_routines.h"
#include "platform/app_paths.h"
#include "portal/tabs/download_handler.h"
#include "portal/tabs/download_rules.h"
#include "support/browser_test_rig.h"

using browser_tests::BrowserRig;

namespace {

// Lets the server hold the rest of a body until the test has seen progress.
struct Gate {
  // Set by the test thread and read by the server thread that runs the content provider, so it is
  // atomic.
  std::atomic<bool> open{false};
  void wait() const {
    // Polls every 10 ms at most 3000 times, so the server waits about 30 s at most and then sends
    // the rest anyway. A test that never opens the gate therefore finishes its download instead of
    // hanging.
    for (int i = 0; i < 3000 && !open; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
};

// 200 * 1024 = 204800 bytes, so the gate holds the body at byte 102400.
const size_t kSize = 200 * 1024;

std::string payload() {
  std::string body(kSize, '\0');
  // Bytes cycle through 'a' to 'z' (byte 27 is 'b'), so a saved file with missing or shifted bytes
  // differs from payload().
  for (size_t i = 0; i < kSize; ++i) body[i] = static_cast<char>('a' + i % 26);
  return body;
}

// Half the body, the gate, the other half. With `with_length` the size is
// announced; without it the body is chunked.
void route_download(test_support::FixtureHttpServer& server, const std::string& path, std::shared_ptr<Gate> gate,
                    bool with_length) {
  // The attachment header carries no filename, so any name the handler proposes comes from the URL
  // or from its default.
  server.route_handler(path, [gate, with_length](const httplib::Request&, httplib::Response& response) {
    response.set_header("Content-Disposition", "attachment");
    // Shared because the provider lambdas run after this handler call has returned.
    auto body = std::make_shared<std::string>(payload());
    // The first call (offset 0) writes bytes 0 to 102399 at once. The next call (offset 102400)
    // waits on the gate and then writes up to 204800. Returning true keeps the response going.
    auto write_part = [gate, body](size_t offset, httplib::DataSink& sink) {
      if (offset >= kSize / 2) gate->wait();
      const size_t end = offset < kSize / 2 ? kSize / 2 : kSize;
      sink.write(body->data() + offset, end - offset);
      return true;
    };
    if (with_length) {
      // With the length announced, httplib stops calling once offset reaches kSize, so the two
      // calls above are enough.
      response.set_content_provider(kSize, "application/octet-stream",
                                    [write_part](size_t offset, size_t, httplib::DataSink& sink) {
                                      return write_part(offset, sink);
                                    });
    } else {
      // A chunked provider has to end the stream itself. The third call, at offset 204800, calls
      // done() instead of writing.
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

// Replaces the handler's hooks with recorders. It stands in for the remembered folder and answers
// the save and overwrite prompts with fixed values.
struct DownloadWatch {
  QStringList captions;
  QStringList initial_paths;
  QStringList questions;
  QString remembered;
  QString target;
  bool answer_yes = true;

  // Call before the download starts. The hooks capture this, so the watch has to stay alive while
  // the handler may still call them.
  void attach(portal::DownloadHandler& handler, const QString& start_folder) {
    remembered = start_folder;
    auto& h = handler.hooks();
    h.initial_folder = [this] { return remembered; };
    h.set_initial_folder = [this](const QString& folder) { remembered = folder; };
    // The agent answers at once; the handler must not care when.
    h.choose_save_file = [this](const QString& initial, portal::DownloadHandler::ChosenFile done) -> QObject* {
      initial_paths << initial;
      // Answers synchronously with target. The nullptr return means no dialog object exists for
      // the handler to track.
      done(target);
      return nullptr;
    };
    // Every overwrite question is logged and answered with answer_yes.
    h.confirm = [this](const QString& question, portal::DownloadHandler::Answer done) -> QObject* {
      questions << question;
      done(answer_yes);
      return nullptr;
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

// Completeness is judged by size alone; the tests that check content compare it with payload()
// separately.
bool file_complete(const QString& path) { return QFileInfo(path).size() == static_cast<qint64>(kSize); }

}  // namespace

TEST(DownloadBrowser, NamelessDownloadIsProposedAsPlikDoPobraniaAndShowsPercent) {
  BrowserRig rig;
  auto gate = std::make_shared<Gate>();
  // The path ends in a slash, so the URL gives no file name and the default name from the rules is
  // expected.
  route_download(rig.server, "/dl/", gate, true);
  QDir(rig.program_folder.path()).mkpath("start");
  QDir(rig.program_folder.path()).mkpath("pobrane");
  DownloadWatch watch;
  watch.attach(rig.host->downloads(), rig.program_folder.file("start"));
  watch.target = rig.program_folder.file("pobrane/zapisany.bin");

  rig.add_tab(1, "A", rig.server.url("/dl/"), 1);
  // The percent caption can only show while the gate holds the body at half, which is why the gate
  // opens only after it is seen.
  ASSERT_TRUE(test_support::wait_until([&] { return watch.saw_caption_starting("Velmaro - pobieranie pliku: "); }));
  gate->open = true;
  // The bare caption at the end shows that the handler restores the title once the download is
  // over.
  ASSERT_TRUE(test_support::wait_until([&] { return file_complete(watch.target) && watch.captions.last() == "Velmaro"; }));

  ASSERT_EQ(watch.initial_paths.size(), 1);
  EXPECT_EQ(watch.initial_paths.first(), QDir(rig.program_folder.file("start")).filePath("plik_do_pobrania"));
  EXPECT_EQ(watch.remembered, QFileInfo(watch.target).absolutePath());
  // The target did not exist yet, so no overwrite question is asked.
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
  // Chunked, so the total size is unknown and captions count bytes.
  route_download(rig.server, "/dl/polisa", gate, false);
  DownloadWatch watch;
  // An empty start folder means nothing is remembered.
  watch.attach(rig.host->downloads(), QString());
  watch.target = rig.program_folder.file("polisa.pdf");
  {
    QFile old(watch.target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // A pre-existing file at the target forces the overwrite question.
    old.write("stara");
  }

  rig.add_tab(1, "A", rig.server.url("/dl/polisa"), 1);
  ASSERT_TRUE(test_support::wait_until(
      [&] { return watch.saw_caption_starting("Velmaro - pobieranie pliku, pobrano: "); }));
  gate->open = true;
  ASSERT_TRUE(test_support::wait_until([&] { return file_complete(watch.target) && watch.captions.last() == "Velmaro"; }));

  // Nothing remembered: the documents folder, or the home folder without one.
  ASSERT_EQ(watch.initial_paths.size(), 1);
  // The expected folder is computed with the same rule, so the check holds whether or not this
  // machine has a documents folder.
  const QString start = portal::save_dialog_folder({}, get_documents_dir(), QDir::homePath(), platform::program_dir());
  EXPECT_EQ(watch.initial_paths.first(), QDir(start).filePath("polisa"));
  EXPECT_NE(QFileInfo(watch.initial_paths.first()).absolutePath(), QDir(platform::program_dir()).absolutePath());
  ASSERT_EQ(watch.questions.size(), 1);
  EXPECT_EQ(watch.questions.first(), QString::fromUtf8("Plik o nazwie \"polisa.pdf\" istnieje. Nadpisać?"));
  for (const QString& c : watch.captions) {
    // No percent caption may appear, because the size was never announced.
    EXPECT_TRUE(c == "Velmaro" || c.endsWith(" bajtów")) << c.toStdString();
  }
}

// The save dialog of one tab stays open while two other tabs run their pages
// to the end: nothing waits for the agent but the download itself. The
// dialog opens in the remembered folder with the proposed name; what the
// agent chooses there is where the file ends up.
TEST(DownloadBrowser, OpenSaveDialogHoldsUpNoOtherTab) {
  BrowserRig rig;
  auto gate = std::make_shared<Gate>();
  // Opened up front: this test is about the dialog, not about progress.
  gate->open = true;
  route_download(rig.server, "/dl/umowa", gate, true);
  // Runs 30 timer steps of 10 ms and then reports a tag built from the URL fragment, so each busy
  // tab finishes with its own tag.
  const char* busy_page = R"(<script>
      var step = 0;
      function next() {
        ++step;
        if (step < 30) { setTimeout(next, 10); return; }
        myextension.sendresulttobrowser('812,00', 'msg_' + location.hash.substring(1) + '_oc_1');
      }
      next();
    </script>)";
  rig.server.route_html("/busy.html", busy_page);
  QDir(rig.program_folder.path()).mkpath("dokumenty");
  QString remembered = rig.program_folder.file("dokumenty");
  auto& hooks = rig.host->downloads().hooks();
  // Only the folder hooks are replaced. choose_save_file keeps the handler's own hook, so a real
  // QFileDialog appears.
  hooks.initial_folder = [&] { return remembered; };
  hooks.set_initial_folder = [&](const QString& folder) { remembered = folder; };

  rig.add_tab(1, "A", rig.server.url("/dl/umowa"), 1);
  QFileDialog* dialog = nullptr;
  ASSERT_TRUE(test_support::wait_until([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
    return dialog != nullptr;
  }));
  // Window-modal rather than application-modal, which is what lets the other tabs keep running.
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(remembered).absolutePath());

  QUrl second = rig.server.url("/busy.html");
  second.setFragment("2");
  QUrl third = rig.server.url("/busy.html");
  third.setFragment("3");
  rig.add_tab(2, "B", second, 2);
  rig.add_tab(3, "C", third, 3);
  ASSERT_TRUE(rig.wait_for_tag("msg_2_oc_1"));
  ASSERT_TRUE(rig.wait_for_tag("msg_3_oc_1"));
  EXPECT_TRUE(dialog->isVisible());
  // The handler stays busy for as long as the dialog is open.
  EXPECT_TRUE(rig.host->downloads().busy());

  // The agent takes the proposed name in the proposed folder.
  const QString target = rig.program_folder.file("dokumenty/umowa");
  // The dialog preselects the remembered folder joined with the proposed name.
  ASSERT_EQ(dialog->selectedFiles(), QStringList{target});
  // Accepting through the meta-object acts like the agent confirming the dialog.
  QMetaObject::invokeMethod(dialog, "accept");
  ASSERT_TRUE(test_support::wait_until([&] { return file_complete(target) && !rig.host->downloads().busy(); }));
  QFile saved(target);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().toStdString() == payload());
  EXPECT_EQ(remembered, QFileInfo(target).absolutePath());
}

// A cancelled dialog leaves no file anywhere (the download waited in a
// private folder of its own), and the next download is offered again.
TEST(DownloadBrowser, CancelledDialogLeavesNothingBehind) {
  BrowserRig rig;
  auto gate = std::make_shared<Gate>();
  gate->open = true;
  route_download(rig.server, "/dl/a", gate, true);
  route_download(rig.server, "/dl/b", gate, true);
  DownloadWatch watch;
  watch.attach(rig.host->downloads(), rig.program_folder.path());
  portal::DownloadHandler::ChosenFile answer;
  // Set after attach, so it overrides the watch's hook. The callback is stored and not called,
  // which leaves the download waiting.
  rig.host->downloads().hooks().choose_save_file = [&](const QString& initial,
                                                       portal::DownloadHandler::ChosenFile done) -> QObject* {
    watch.initial_paths << initial;
    answer = std::move(done);
    return nullptr;
  };
  // Connected after the handler: a request seen here has been dealt with.
  std::vector<QPointer<QWebEngineDownloadRequest>> requests;
  // Qt calls slots in connection order, so this slot runs after the handler has already dealt with
  // the request.
  QObject::connect(rig.runtime->profile(), &QWebEngineProfile::downloadRequested, rig.host.get(),
                   [&](QWebEngineDownloadRequest* r) { requests.emplace_back(r); });
  rig.add_tab(1, "A", rig.server.url("/dl/a"), 1);
  ASSERT_TRUE(test_support::wait_until([&] { return static_cast<bool>(answer); }));
  // A second download while the first waits for the agent is refused.
  rig.add_tab(2, "B", rig.server.url("/dl/b"), 2);
  ASSERT_TRUE(test_support::wait_until([&] { return requests.size() == 2; }));
  EXPECT_EQ(watch.initial_paths.size(), 1);
  // A refused request may already be deleted (the QPointer is null) or may be left in the
  // cancelled state.
  EXPECT_TRUE(!requests[1] || requests[1]->state() == QWebEngineDownloadRequest::DownloadCancelled);

  ASSERT_TRUE(requests[0]);
  // While the agent decides, the data is held in a folder of its own, outside the program folder.
  const QString kept_in = requests[0]->downloadDirectory();
  EXPECT_TRUE(QFileInfo(kept_in).isDir());
  EXPECT_NE(QDir(kept_in).absolutePath(), QDir(rig.program_folder.path()).absolutePath());
  auto cancel = std::move(answer);
  answer = nullptr;
  // An empty path means the agent cancelled.
  cancel(QString());
  EXPECT_FALSE(rig.host->downloads().busy());
  EXPECT_EQ(watch.captions.last(), "Velmaro");
  EXPECT_FALSE(QFileInfo::exists(kept_in));

  // Loading the refused URL again shows that the handler accepts a new download once the first is
  // gone.
  rig.host->SearchChromium_id(2)->load(rig.server.url("/dl/b"));
  ASSERT_TRUE(test_support::wait_until([&] { return static_cast<bool>(answer); }));
  EXPECT_EQ(watch.initial_paths.size(), 2);
}
