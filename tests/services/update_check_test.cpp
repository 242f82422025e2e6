// The update check against a local update site: what is shown, what is
// downloaded, and that only a whole installer with a good signature is ever
// started (and then the window is asked to close).
#include <httplib.h>

#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <condition_variable>

#include "platform/http_client.h"
#include "platform/installation.h"
#include "services/agent_work.h"
#include "services/installer_download.h"
#include "services/installer_launcher.h"
#include "services/installer_signature.h"
#include "services/update_check.h"
#include "support/ed25519_test_key.h"
#include "support/event_loop_wait.h"
#include "support/fake_update_site.h"
#include "support/temp_folder.h"

using services::InstallerDownload;
using test_support::FakeUpdateSite;

namespace {

const QByteArray kInstaller("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argumenty.txt\"\n");
const QStringList kExpectedTail{"/SILENT", "/NOICONS", "/NOCANCEL"};
// The version most cases offer, and what its release's signature names.
const QString kOffered = QStringLiteral("6.0.0.3");

// Answers every dialog at once and keeps what it was shown.
struct RecordingDialogs : services::UpdateDialogs {
  QStringList notices;
  QStringList warnings;
  QList<int> progress;
  QList<InstallerDownload::Outcome> downloads;  // how each download ended
  // The program folder's files at each move of the bar: what a program
  // ended at that moment would leave.
  QList<QStringList> folder_while_downloading;

  void show_notice(const QString& change_list) override { notices << change_list; }
  void run_download(InstallerDownload& download, const QString& link, const QString& file_name) override {
    const QString folder = QFileInfo(file_name).path();
    QObject::connect(&download, &InstallerDownload::progress_changed, [this, folder](int p) {
      progress << p;
      folder_while_downloading << QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                         QDir::NoDotAndDotDot);
    });
    download.run(link, file_name);
    downloads << download.outcome();
  }
  void show_warning(const QString& text) override { warnings << text; }
};

struct RecordingLauncher : services::InstallerLauncher {
  bool result = true;
  int starts = 0;
  QString program;
  QStringList arguments;
  QString working_dir;
  QByteArray content;  // the file as it was when started

  bool start(const QString& p, const QStringList& a, const QString& w) override {
    ++starts;
    program = p;
    arguments = a;
    working_dir = w;
    QFile f(p);
    if (f.open(QIODevice::ReadOnly)) content = f.readAll();
    return result;
  }
};

// Holds a handler of the server thread until the test is over.
struct Gate {
  std::mutex mutex;
  std::condition_variable cv;
  bool open = false;
  void release() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    cv.notify_all();
  }
  bool is_open() {
    std::lock_guard<std::mutex> lock(mutex);
    return open;
  }
  void wait() {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait_for(lock, std::chrono::seconds(60), [this] { return open; });
  }
};

class UpdateCheckTest : public ::testing::Test {
 protected:
  UpdateCheckTest() {
    settings.site_host = site.host();
    settings.public_key_base64 = key.public_key_base64();
    settings.product_web_site = QStringLiteral("www.velmaro.example");
    settings.download_floor_window_ms = 1000;
    site.installer(kInstaller, release_signature(key, kInstaller));
  }
  ~UpdateCheckTest() override { gate->release(); }

  static QByteArray release_signature(const test_support::Ed25519TestKey& signer, const QByteArray& installer,
                                      const QString& version = kOffered) {
    return signer.sign_release(installer, version);
  }

  // Runs the check as a program of version 5.2.0.14 (or `own_version`) until
  // it is over; true when it asked the window to close.
  bool run_check(services::InstallerLauncher* with = nullptr) { return run_check_in(folder.path(), with); }
  bool run_check_in(const QString& program_dir, services::InstallerLauncher* with = nullptr,
                    const QString& own_version = QStringLiteral("5.2.0.14")) {
    services::UpdateCheck check(http, settings, dialogs, with ? *with : launcher, program_dir, own_version,
                                &agent_work);
    int closing = 0;
    bool over = false;
    QObject::connect(&check, &services::UpdateCheck::close_requested, [&closing] { ++closing; });
    QObject::connect(&check, &services::UpdateCheck::finished, [&over] { over = true; });
    QObject::connect(&check, &services::UpdateCheck::update_offered, [this](bool on) {
      offers << QStringLiteral("%1 after %2 notices, %3 warnings")
                    .arg(on ? "held" : "let go")
                    .arg(dialogs.notices.size())
                    .arg(dialogs.warnings.size());
    });
    check.aktualizacja();
    EXPECT_TRUE(test_support::wait_until([&] { return over; }, 60000));
    return closing == 1;
  }
  QString installer_path() const { return folder.file("setup_akt.exe"); }
  QString unfinished_path() const { return folder.file("setup_akt.exe.part"); }
  QString warning_text() const { return services::update_failed_text(settings.product_web_site); }
  void expect_not_run() {
    EXPECT_EQ(launcher.starts, 0);
    EXPECT_FALSE(QFile::exists(installer_path()));
    EXPECT_FALSE(QFileInfo(unfinished_path()).exists() || QFileInfo(unfinished_path()).isSymLink());
    EXPECT_EQ(dialogs.warnings, QStringList{warning_text()});
  }

  FakeUpdateSite site;
  test_support::Ed25519TestKey key;
  test_support::TempFolder folder;
  std::shared_ptr<platform::HttpClient> http = std::make_shared<platform::CurlHttpClient>();
  services::UpdateSettings settings;
  RecordingDialogs dialogs;
  RecordingLauncher launcher;
  services::AgentWork agent_work;
  // When the check asked that nothing from outside change the quote.
  QStringList offers;
  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

}  // namespace

TEST_F(UpdateCheckTest, ANewerMinorIsNoUpdate) {
  site.offer("5.9.0.1");
  EXPECT_FALSE(run_check());
  EXPECT_EQ(site.asked_version(), "5");
  EXPECT_TRUE(dialogs.notices.isEmpty());
  EXPECT_TRUE(dialogs.warnings.isEmpty());
  EXPECT_EQ(site.hits("/news_velmaro_opis.php"), 0);
  EXPECT_EQ(site.hits(FakeUpdateSite::kInstallerPath), 0);
}

// Once the agent is at work a newer version is not offered in this run: its
// notice leads to the installer, which ends the program over the work.
TEST_F(UpdateCheckTest, ANewerMajorFoundWhileTheAgentWorksWaitsForTheNextStart) {
  site.offer("6.0.0.3");
  agent_work.begin(QStringLiteral("input"));
  EXPECT_FALSE(run_check());
  EXPECT_TRUE(dialogs.notices.isEmpty());
  EXPECT_TRUE(dialogs.warnings.isEmpty());
  EXPECT_EQ(site.hits(FakeUpdateSite::kInstallerPath), 0);
  EXPECT_EQ(launcher.starts, 0);
  EXPECT_FALSE(QFile::exists(installer_path()));
}

TEST_F(UpdateCheckTest, AVersionPageThatDoesNotAnswerWellOffersNothing) {
  struct Case {
    const char* name;
    int status;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  test_support::FixtureHttpServer elsewhere;
  elsewhere.route("/news_velmaro.php", {200, "text/html", {}, "9.0.0.0|" + site.installer_url()});
  const Case cases[] = {
      {"not found", 404, {}},
      {"server error", 500, {}},
      {"moved", 301, {{"Location", elsewhere.url("/news_velmaro.php").toString().toStdString()}}},
  };
  for (const Case& c : cases) {
    site.version_page("6.0.0.3|" + site.installer_url(), c.status, c.headers);
    EXPECT_FALSE(run_check()) << c.name;
    EXPECT_TRUE(dialogs.notices.isEmpty()) << c.name;
  }
  EXPECT_EQ(elsewhere.hits("/news_velmaro.php"), 0) << "a redirect is not followed";
  EXPECT_EQ(site.hits(FakeUpdateSite::kInstallerPath), 0);
  EXPECT_TRUE(dialogs.warnings.isEmpty());
}

TEST_F(UpdateCheckTest, ANewerMajorIsShownDownloadedVerifiedAndStarted) {
  site.offer("6.0.0.3");
  site.change_list(
      QByteArray("<p>Poprawiono b\xb3\xb9"
                 "d w kalkulacji</p>"));
  EXPECT_TRUE(run_check());
  EXPECT_EQ(dialogs.notices, QStringList{QStringLiteral("<p>Poprawiono błąd w kalkulacji</p>")});
  EXPECT_EQ(launcher.starts, 1);
  EXPECT_EQ(launcher.program, installer_path());
  EXPECT_EQ(launcher.arguments, QStringList{"/DIR=" + folder.path() + "/"} + kExpectedTail);
  EXPECT_EQ(launcher.working_dir, folder.path());
  EXPECT_EQ(launcher.content, kInstaller);
  EXPECT_TRUE(dialogs.warnings.isEmpty());
  EXPECT_FALSE(dialogs.progress.isEmpty());
  EXPECT_EQ(dialogs.progress.last(), 100);
  EXPECT_FALSE(QFile::exists(unfinished_path())) << "the verified installer took its own name";
}

// From the notice on, the program may end with the installer: the quote is
// held against outside changes until the update has failed.
TEST_F(UpdateCheckTest, TheQuoteIsHeldFromTheNoticeUntilTheUpdateFails) {
  site.offer("6.0.0.3");
  EXPECT_TRUE(run_check());
  EXPECT_EQ(offers, QStringList{"held after 0 notices, 0 warnings"});
  offers.clear();
  site.version_page("7.0.0.1");
  EXPECT_FALSE(run_check());
  EXPECT_EQ(offers, (QStringList{"held after 1 notices, 0 warnings", "let go after 2 notices, 0 warnings"}));
  offers.clear();
  site.offer("5.9.0.1");
  EXPECT_FALSE(run_check());
  EXPECT_TRUE(offers.isEmpty());
}

TEST_F(UpdateCheckTest, AFailingChangeListStillLeadsToTheUpdate) {
  site.offer("6.0.0.3");
  site.change_list(QByteArray("<p>błąd serwera</p>"), 500);
  EXPECT_TRUE(run_check());
  EXPECT_EQ(dialogs.notices, QStringList{QString()});
  EXPECT_EQ(launcher.starts, 1);
}

TEST_F(UpdateCheckTest, AnInstallerWithoutAGoodSignatureIsNeverStarted) {
  test_support::Ed25519TestKey stranger;
  QByteArray altered = kInstaller;
  altered.append("rm -rf ~\n");
  struct Case {
    const char* name;
    QByteArray body;
    QByteArray signature;
  };
  const Case cases[] = {
      {"signed by another key", kInstaller, release_signature(stranger, kInstaller)},
      {"changed after signing", altered, release_signature(key, kInstaller)},
      {"signed without its version", kInstaller, key.sign(kInstaller)},
      {"the whole installer signed with its version", kInstaller, key.sign(kInstaller + "\n" + kOffered.toLatin1())},
      {"no signature served", kInstaller, QByteArray()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.warnings.clear();
    dialogs.downloads.clear();
    site.offer("6.0.0.3");
    site.installer(c.body, c.signature);
    EXPECT_FALSE(run_check());
    EXPECT_EQ(dialogs.downloads, QList{InstallerDownload::Outcome::Unverified}) << "the download itself was whole";
    expect_not_run();
  }
}

// Two signed releases, 6.0.0.3 and 7.0.0.1, and a program at 6.1: whoever
// answers the version page offers 7 but serves the older release with its
// genuine signature. It is refused; the older release offered as itself is
// no update; the real 7 installs.
TEST_F(UpdateCheckTest, AnOlderSignedReleaseOfferedAsNewerIsRefused) {
  const QByteArray older("#!/bin/sh\necho 6.0.0.3\n");
  const QByteArray newer("#!/bin/sh\necho 7.0.0.1\n");
  const QString own = QStringLiteral("6.1.0.0");

  site.offer("7.0.0.1");
  site.installer(older, release_signature(key, older, QStringLiteral("6.0.0.3")));
  EXPECT_FALSE(run_check_in(folder.path(), nullptr, own));
  EXPECT_EQ(dialogs.downloads, QList{InstallerDownload::Outcome::Unverified});
  expect_not_run();

  dialogs.warnings.clear();
  site.offer("6.0.0.3");
  EXPECT_FALSE(run_check_in(folder.path(), nullptr, own));
  EXPECT_EQ(site.hits(FakeUpdateSite::kInstallerPath), 1) << "nothing fetched for a version that is not newer";
  EXPECT_TRUE(dialogs.warnings.isEmpty());
  EXPECT_EQ(launcher.starts, 0);

  site.offer("7.0.0.1");
  site.installer(newer, release_signature(key, newer, QStringLiteral("7.0.0.1")));
  EXPECT_TRUE(run_check_in(folder.path(), nullptr, own));
  EXPECT_EQ(launcher.starts, 1);
  EXPECT_EQ(launcher.content, newer);
  EXPECT_TRUE(dialogs.warnings.isEmpty());
}

TEST_F(UpdateCheckTest, WithoutAPublicKeyNothingIsFetched) {
  settings.public_key_base64.clear();
  site.offer("6.0.0.3");
  EXPECT_FALSE(run_check());
  EXPECT_EQ(dialogs.notices.size(), 1);
  EXPECT_TRUE(dialogs.downloads.isEmpty());
  EXPECT_EQ(site.hits(FakeUpdateSite::kInstallerPath), 0);
  expect_not_run();
}

TEST_F(UpdateCheckTest, APageWithoutAddressShowsTheNoticeThenTheWarning) {
  site.version_page("7.0.0.1");
  EXPECT_FALSE(run_check());
  EXPECT_EQ(dialogs.notices.size(), 1);
  EXPECT_EQ(dialogs.downloads, QList{InstallerDownload::Outcome::Failed});
  expect_not_run();
}

TEST_F(UpdateCheckTest, AFailedDownloadLeavesNoInstaller) {
  struct Case {
    const char* name;
    test_support::FixtureHttpServer::Handler handler;
  };
  const Case cases[] = {
      {"not found",
       [](const httplib::Request&, httplib::Response& res) {
         res.status = 404;
         res.set_content("#!/bin/sh\necho nie ma\n", "text/plain");
       }},
      {"closed in mid-body",
       [](const httplib::Request&, httplib::Response& res) {
         res.set_content_provider(1000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
           if (offset > 0) return false;  // the connection drops
           const std::string half(500, 'x');
           sink.write(half.data(), half.size());
           return true;
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.warnings.clear();
    dialogs.progress.clear();
    dialogs.downloads.clear();
    // An installer left by an earlier check goes, whatever happens next.
    QFile old(installer_path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(kInstaller);
    old.close();
    site.offer("6.0.0.3");
    site.installer_handler(c.handler);
    EXPECT_FALSE(run_check());
    EXPECT_EQ(dialogs.downloads, QList{InstallerDownload::Outcome::Failed});
    expect_not_run();
  }
}

TEST_F(UpdateCheckTest, AStalledDownloadMovedTheBarToAQuarter) {
  const std::shared_ptr<Gate> held = gate;
  site.offer("6.0.0.3");
  site.installer_handler([held](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1000000, "application/octet-stream",
                             [held](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset >= 250000) {
                                 held->wait();
                                 return false;
                               }
                               const std::string quarter(250000, 'x');
                               sink.write(quarter.data(), quarter.size());
                               return true;
                             });
  });
  EXPECT_FALSE(run_check());
  EXPECT_EQ(dialogs.downloads, QList{InstallerDownload::Outcome::Failed});
  ASSERT_FALSE(dialogs.progress.isEmpty());
  EXPECT_EQ(dialogs.progress.last(), 25);
  expect_not_run();
}

// A program that ends in the middle of a download (killed, a power cut)
// leaves the folder as it is at that moment: while the installer comes, its
// bytes lie under the unfinished name only, never under the installer's.
TEST_F(UpdateCheckTest, WhileTheInstallerComesOnlyItsUnfinishedFileIsInTheFolder) {
  const std::shared_ptr<Gate> held = gate;
  site.offer("6.0.0.3");
  site.installer_handler([held](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1000000, "application/octet-stream",
                             [held](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset >= 500000) {
                                 held->wait();
                                 return false;
                               }
                               const std::string tenth(100000, 'x');
                               sink.write(tenth.data(), tenth.size());
                               return true;
                             });
  });
  EXPECT_FALSE(run_check());
  ASSERT_FALSE(dialogs.folder_while_downloading.isEmpty());
  EXPECT_EQ(dialogs.progress.last(), 50);
  for (const QStringList& files : dialogs.folder_while_downloading)
    EXPECT_EQ(files.join(", ").toStdString(), "setup_akt.exe.part");
  expect_not_run();
}

// What a start finds of an earlier run's update: an unfinished installer
// goes, unless another run of the program is fetching it right now; a
// verified installer stays until the next check deletes it.
TEST(UnfinishedInstaller, IsRemovedAtTheNextStart) {
  struct Case {
    const char* name;
    QStringList files;  // made before the start
    bool held_by_another_run;
    QStringList left;
  };
  const Case cases[] = {
      {"left by a killed download", {"setup_akt.exe.part"}, false, {}},
      {"beside a verified installer", {"setup_akt.exe", "setup_akt.exe.part"}, false, {"setup_akt.exe"}},
      {"being fetched by another run", {"setup_akt.exe.part"}, true, {"setup_akt.exe.part"}},
      {"nothing left", {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempFolder folder;
    for (const QString& name : c.files) {
      QFile file(folder.file(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(440 * 1024, 'x'));
    }
    QFile other_run(folder.file("setup_akt.exe.part"));
    if (c.held_by_another_run) {
      ASSERT_TRUE(other_run.open(QIODevice::ReadWrite));
      ASSERT_EQ(::flock(other_run.handle(), LOCK_EX | LOCK_NB), 0);
    }
    services::remove_unfinished_installer(folder.path());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).join(", ").toStdString(),
              c.left.join(", ").toStdString());
  }
}

// A link someone put under the unfinished name goes; what it points at stays.
TEST(UnfinishedInstaller, ALinkInItsPlaceIsRemovedWithoutItsTarget) {
  test_support::TempFolder folder;
  test_support::TempFolder elsewhere;
  QFile target(elsewhere.file("cel"));
  ASSERT_TRUE(target.open(QIODevice::WriteOnly));
  target.close();
  ASSERT_TRUE(QFile::link(target.fileName(), folder.file("setup_akt.exe.part")));
  services::remove_unfinished_installer(folder.path());
  EXPECT_FALSE(QFileInfo(folder.file("setup_akt.exe.part")).isSymLink());
  EXPECT_TRUE(QFile::exists(target.fileName()));
}

TEST_F(UpdateCheckTest, AChunkedDownloadLeavesTheBarAloneAndCompletes) {
  site.offer("6.0.0.3");
  site.installer_handler([](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
      const std::string all(kInstaller.constData(), static_cast<size_t>(kInstaller.size()));
      const size_t half = all.size() / 2;
      if (offset == 0)
        sink.write(all.data(), half);
      else if (offset == half)
        sink.write(all.data() + half, all.size() - half);
      else
        sink.done();
      return true;
    });
  });
  EXPECT_TRUE(run_check());
  EXPECT_TRUE(dialogs.progress.isEmpty());
  EXPECT_EQ(launcher.content, kInstaller);
}

TEST_F(UpdateCheckTest, AProgramFolderThatTakesNoFileGivesTheWarning) {
  // The installer's name is taken by a folder, which no one can replace with a file.
  ASSERT_TRUE(QDir(folder.path()).mkdir("setup_akt.exe"));
  site.offer("6.0.0.3");
  EXPECT_FALSE(run_check());
  EXPECT_EQ(launcher.starts, 0);
  EXPECT_EQ(dialogs.warnings, QStringList{warning_text()});
}

TEST_F(UpdateCheckTest, AReadOnlyProgramFolderGivesTheWarning) {
  QString program_dir = folder.path();
  QFile::setPermissions(program_dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // Root writes into read-only folders; the kernel's own folder takes no
  // new file from anyone.
  if (::access(program_dir.toLocal8Bit().constData(), W_OK) == 0) program_dir = QStringLiteral("/proc");
  site.offer("6.0.0.3");
  EXPECT_FALSE(run_check_in(program_dir));
  QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(launcher.starts, 0);
  EXPECT_FALSE(QFile::exists(program_dir + "/setup_akt.exe"));
  EXPECT_EQ(dialogs.warnings, QStringList{warning_text()});
}

TEST_F(UpdateCheckTest, AnInstallerThatCannotStartKeepsTheProgramRunning) {
  launcher.result = false;
  site.offer("6.0.0.3");
  EXPECT_FALSE(run_check());
  EXPECT_EQ(launcher.starts, 1);
  EXPECT_EQ(dialogs.warnings, QStringList{warning_text()});
}

TEST_F(UpdateCheckTest, TheRealLauncherStartsTheInstallerWithItsFourArguments) {
  site.offer("6.0.0.3");
  services::ProcessInstallerLauncher real;
  EXPECT_TRUE(run_check(&real));
  const QString written = folder.file("argumenty.txt");
  ASSERT_TRUE(test_support::wait_until([&] {
    QFile f(written);
    return f.open(QIODevice::ReadOnly) && f.readAll().count('\n') == 4;
  }));
  QFile f(written);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines, QStringList{"/DIR=" + folder.path() + "/"} + kExpectedTail);
  EXPECT_TRUE(dialogs.warnings.isEmpty());
}

TEST_F(UpdateCheckTest, WithoutAnUpdateSiteNothingIsAsked) {
  settings.site_host.clear();
  site.offer("6.0.0.3");
  EXPECT_FALSE(run_check());
  EXPECT_EQ(site.hits("/news_velmaro.php"), 0);
  EXPECT_TRUE(dialogs.notices.isEmpty());
  EXPECT_TRUE(dialogs.warnings.isEmpty());
}

// The installer may be no larger than its bound, whether its length is
// declared, declared larger than it is sent, or never declared: the download
// stops there and leaves nothing behind. An installer of exactly the bound
// is fetched.
TEST_F(UpdateCheckTest, AnInstallerPastTheSizeBoundStopsAndLeavesNoFile) {
  constexpr qint64 kBound = 256 * 1024;
  settings.max_installer_bytes = kBound;
  const auto padded = [](qint64 size) {
    QByteArray body = kInstaller;
    body.append(QByteArray(size - body.size(), '#'));
    return body;
  };
  const QByteArray at_bound = padded(kBound);
  const QByteArray past_bound = padded(kBound + 1);
  const QByteArray far_past = padded(4 * kBound);
  struct Case {
    const char* name;
    test_support::FixtureHttpServer::Handler handler;
    QByteArray signed_body;
    InstallerDownload::Outcome outcome;
  };
  const auto declared = [](QByteArray body) {
    return [body](const httplib::Request&, httplib::Response& res) {
      res.set_content(body.constData(), static_cast<size_t>(body.size()), "application/octet-stream");
    };
  };
  const auto chunked = [](QByteArray body) {
    return [body](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [body](size_t offset, httplib::DataSink& sink) {
        if (offset >= static_cast<size_t>(body.size())) {
          sink.done();
          return true;
        }
        const size_t piece = std::min<size_t>(16 * 1024, static_cast<size_t>(body.size()) - offset);
        return sink.write(body.constData() + offset, piece);
      });
    };
  };
  // Declares twice the bound and is not believed: it is refused at once.
  const auto claims_more = [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(static_cast<size_t>(2 * kBound), "application/octet-stream",
                             [](size_t, size_t, httplib::DataSink& sink) {
                               const std::string some(1024, '#');
                               return sink.write(some.data(), some.size());
                             });
  };
  const Case cases[] = {
      {"exactly the bound", declared(at_bound), at_bound, InstallerDownload::Outcome::Verified},
      {"exactly the bound, chunked", chunked(at_bound), at_bound, InstallerDownload::Outcome::Verified},
      {"one byte past, declared", declared(past_bound), past_bound, InstallerDownload::Outcome::Failed},
      {"one byte past, chunked", chunked(past_bound), past_bound, InstallerDownload::Outcome::Failed},
      {"four times the bound, chunked", chunked(far_past), far_past, InstallerDownload::Outcome::Failed},
      {"a length past the bound declared", claims_more, past_bound, InstallerDownload::Outcome::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.warnings.clear();
    dialogs.downloads.clear();
    launcher.starts = 0;
    site.offer("6.0.0.3");
    site.installer(c.signed_body, release_signature(key, c.signed_body));
    site.installer_handler(c.handler);
    const bool started = run_check();
    EXPECT_EQ(dialogs.downloads, QList{c.outcome});
    if (c.outcome == InstallerDownload::Outcome::Verified) {
      EXPECT_TRUE(started);
      EXPECT_EQ(launcher.content, c.signed_body);
    } else {
      EXPECT_FALSE(started);
      expect_not_run();
    }
  }
}

// A site that keeps the connection alive with a few bytes now and then, or
// one that sends steadily but never ends, is let go with the warning.
TEST_F(UpdateCheckTest, ADownloadBelowTheFloorOrPastItsTimeFails) {
  struct Case {
    const char* name;
    int floor_window_ms;
    qint64 floor_bytes;
    int total_ms;
    size_t piece;  // sent every 20 ms
  };
  const Case cases[] = {
      // 50 bytes a second against a floor of 1 KiB in 300 ms.
      {"a byte every 20 ms", 300, 1024, 600000, 1},
      // 200 KiB a second, well above the floor, for longer than the bound.
      {"steady past the overall bound", 300, 1024, 1500, 4096},
  };
  const std::shared_ptr<Gate> held = gate;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.warnings.clear();
    dialogs.downloads.clear();
    settings.download_floor_window_ms = c.floor_window_ms;
    settings.download_floor_bytes = c.floor_bytes;
    settings.download_timeout_ms = c.total_ms;
    site.offer("6.0.0.3");
    const size_t piece = c.piece;
    site.installer_handler([held, piece](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100 * 1024 * 1024, "application/octet-stream",
                               [held, piece](size_t, size_t, httplib::DataSink& sink) {
                                 if (held->is_open()) return false;
                                 QThread::msleep(20);
                                 const std::string some(piece, '#');
                                 return sink.write(some.data(), some.size());
                               });
    });
    EXPECT_FALSE(run_check());
    EXPECT_EQ(dialogs.downloads, QList{InstallerDownload::Outcome::Failed});
    expect_not_run();
  }
}

// The limits the program runs with: a bound far above any installer and far
// below memory, a floor that a trickle does not meet, minutes rather than an
// hour.
TEST(UpdateSettingsDefaults, BoundTheDownloadInSizeAndTime) {
  const services::UpdateSettings defaults;
  EXPECT_EQ(defaults.max_installer_bytes, 2LL * 1024 * 1024 * 1024);
  EXPECT_EQ(defaults.download_floor_bytes, 64 * 1024);
  EXPECT_EQ(defaults.download_floor_window_ms, 30000);
  EXPECT_EQ(defaults.download_timeout_ms, 10 * 60 * 1000);
}

// The release key as an installation file gives it: the base64 of a 32-byte
// key ends in "=", which is part of the key.
TEST(UpdateSettingsFromInstallation, TakesTheReleaseKeyWithItsPadding) {
  const test_support::Ed25519TestKey key;
  const QString base64 = key.public_key_base64();
  ASSERT_TRUE(base64.endsWith(u'=')) << base64.toStdString();
  test_support::TempFolder folder;
  const QString path = test_support::write_installation(
      folder.path(), QStringLiteral("d1e0c7b2f5a83e6d0b9c4f17a2e58d3c6b0f9e21d7a4c3b85e0f6d1a29c7b4e8"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write("update_public_key=" + base64.toLatin1() + "\r\n");
  file.close();
  QString error;
  const std::optional<platform::Installation> installation = platform::load_installation(path, &error);
  ASSERT_TRUE(installation) << error.toStdString();
  const services::UpdateSettings settings = services::UpdateSettings::from_installation(*installation);
  EXPECT_EQ(settings.public_key_base64.toStdString(), base64.toStdString());
  EXPECT_TRUE(services::is_usable_public_key(settings.public_key_base64));
}

// An installer released as 1.0.0.0 whose last line begins with "9zz", served
// without that line while the page offers "9zz", a line break and 1.0.0.0:
// under a signature of the installer's bytes followed by the version, both
// texts would read the same. Whatever the signature, that page offers
// nothing, and the installer is never fetched.
TEST_F(UpdateCheckTest, AnInstallerCutBeforeItsLastLineIsNotOfferedAsANewerVersion) {
  const QByteArray head("#!/bin/sh\necho 1.0.0.0\n");
  const QByteArray released = head + "9zz";
  struct Case {
    const char* name;
    QByteArray signature;
  };
  const Case cases[] = {
      {"bytes-then-version signature", key.sign(released + "\n1.0.0.0")},
      {"digest signature", release_signature(key, released, QStringLiteral("1.0.0.0"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    site.version_page("9zz\n1.0.0.0|" + site.installer_url());
    site.installer(head.left(head.size() - 1), c.signature);
    EXPECT_FALSE(run_check());
    EXPECT_TRUE(dialogs.notices.isEmpty());
    EXPECT_TRUE(dialogs.warnings.isEmpty());
    EXPECT_EQ(site.hits(FakeUpdateSite::kInstallerPath), 0);
    EXPECT_EQ(launcher.starts, 0);
  }
}
