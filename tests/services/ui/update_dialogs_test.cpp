// The update notice and the download dialog offscreen: their texts, a change
// list that cannot reach outside the view, a bar that follows the download,
// and the whole check through the real modal dialogs.
#include <httplib.h>

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QThread>
#include <atomic>
#include <QGroupBox>
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "app/font_standardisation.h"
#include "platform/http_client.h"
#include "services/html_reader.h"
#include "services/installer_download.h"
#include "services/installer_launcher.h"
#include "services/installer_signature.h"
#include "services/ui/akt_download_dlg.h"
#include "services/ui/change_list_view.h"
#include "services/ui/qt_update_dialogs.h"
#include "services/ui/upd_dlg.h"
#include "services/update_check.h"
#include "support/desktop_font.h"
#include "support/ed25519_test_key.h"
#include "support/event_loop_wait.h"
#include "support/fake_update_site.h"
#include "support/program_look.h"
#include "support/temp_folder.h"

namespace {

// A tiny script served as the installer, signed where a test needs a valid download. The
// downloaded file is compared with it byte for byte.
const QByteArray kInstaller("#!/bin/sh\nexit 0\n");

// Texts of every QLabel anywhere below the widget.
QStringList label_texts(const QWidget& w) {
  QStringList texts;
  for (const QLabel* l : w.findChildren<QLabel*>()) texts << l->text();
  return texts;
}

void press_escape(QWidget* widget) {
  // Delivered synchronously through sendEvent, as a press only with no release. A QDialog handles
  // Escape in keyPressEvent by rejecting.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// Records the arguments and reports success without starting anything. Empty arguments therefore
// mean nothing was started.
struct RecordingLauncher : services::InstallerLauncher {
  QStringList arguments;
  bool start(const QString&, const QStringList& a, const QString&) override {
    arguments = a;
    return true;
  }
};

}  // namespace

TEST(UpdateNotice, ShowsItsTextsAndTheChangeListBelowAnEmptyLine) {
  Tupd_dlg notice;
  EXPECT_EQ(notice.windowTitle(), "Aktualizacja");
  EXPECT_TRUE(label_texts(notice).contains(
      "Dostępna jest nowa wersja programu - po wciśnięciu klawisza OK nastąpi jej pobranie i instalacja."));
  ASSERT_EQ(notice.findChildren<QGroupBox*>().size(), 1);
  EXPECT_EQ(notice.findChildren<QGroupBox*>()[0]->title(), "Lista zmian:");
  EXPECT_EQ(notice.findChildren<QPushButton*>().size(), 1) << "OK only, no cancel";
  EXPECT_EQ(notice.BitBtn1->text(), "OK");
  EXPECT_FALSE(notice.ok);

  notice.add_change_list(QStringLiteral("<ul><li>Nowy kalkulator Łódź</li></ul>"));
  const QStringList lines = notice.Html->toPlainText().split('\n');
  // The list must come after one empty first line, so exactly two lines appear here.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].trimmed().isEmpty());
  EXPECT_EQ(lines[1], "Nowy kalkulator Łódź");
  notice.BitBtn1->click();
  // Clicking OK both sets the flag and accepts the dialog.
  EXPECT_TRUE(notice.ok);
  EXPECT_EQ(notice.result(), QDialog::Accepted);
}

TEST(UpdateNotice, TheChangeListLoadsNothingItNames) {
  test_support::TempFolder dir;
  const QString picture = dir.file("obraz.png");
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(picture));
  const QUrl url = QUrl::fromLocalFile(picture);

  Tupd_dlg notice;
  // The search path holds the picture, so the bare name "obraz.png" would resolve if loading were
  // allowed. Neither name may load, and a style sheet request is refused too.
  notice.Html->setSearchPaths({dir.path()});
  notice.add_change_list("<p><img src=\"" + url.toString() + "\"><img src=\"obraz.png\"></p>");
  EXPECT_FALSE(notice.Html->document()->resource(QTextDocument::ImageResource, url).isValid());
  EXPECT_FALSE(notice.Html->document()->resource(QTextDocument::ImageResource, QUrl("obraz.png")).isValid());
  EXPECT_FALSE(notice.Html->loadResource(QTextDocument::StyleSheetResource, url).isValid());
}

namespace {

QString repeated(const QString& piece, qsizetype times) {
  QString out;
  out.reserve(piece.size() * times);
  for (qsizetype i = 0; i < times; ++i) out += piece;
  return out;
}

// How deep tables go inside `frame`.
int table_depth(const QTextFrame* frame) {
  // Non-table frames add nothing, so only tables nested inside tables raise the count.
  int deepest = 0;
  for (const QTextFrame* child : frame->childFrames())
    deepest = std::max(deepest, table_depth(child) + (qobject_cast<const QTextTable*>(child) ? 1 : 0));
  return deepest;
}

// The case name, the change-list markup, and text that must survive the reader's cuts.
struct HostileList {
  const char* name;
  QString html;
  const char* kept_text;
};

}  // namespace

// Markup nested thousands deep, or a mebibyte of it, reaches the notice's
// view only as far as the reader keeps it: laid out whole, in the program's
// skin at a small and a large desktop font, it holds no table inside a table
// and no more paragraphs than the reader's bound.
TEST(UpdateNotice, AHostileChangeListIsLaidOutWithinTheReadersBounds) {
  // Laid out in the program's own look, at two desktop font sizes in pixels.
  test_support::ProgramLook look;
  ASSERT_TRUE(look.applied());
  // Piece lengths set the counts: "<table><tr><td>a<td>b" is 21 characters and "<ul><li>Zmiana"
  // 14, so each input is about one mebibyte.
  const HostileList lists[] = {
      {"tables 5,000 deep", repeated("<table><tr><td>", 5000) + "Zmiany" + repeated("</td></tr></table>", 5000),
       "Zmiany"},
      {"tables to a mebibyte", repeated("<table><tr><td>a<td>b", 1024 * 1024 / 21), "a b"},
      {"lists to a mebibyte", repeated("<ul><li>Zmiana", 1024 * 1024 / 14), "Zmiana"},
      {"a mebibyte of one word", repeated("x", 1024 * 1024), "xxx"},
  };
  for (const int desktop_height : {-12, -20}) {
    test_support::DesktopFont font(QStringLiteral("DejaVu Sans"), desktop_height);
    for (const HostileList& list : lists) {
      SCOPED_TRACE(std::string(list.name) + " at a desktop font of " + std::to_string(-desktop_height) + " px");
      Tupd_dlg notice(dialog_font_rule());
      notice.add_change_list(list.html);
      // Showing the dialog and grabbing it below force the view to lay out and paint the whole
      // list.
      notice.show();
      QTextDocument* document = notice.Html->document();
      // The whole list laid out, and the view painted.
      EXPECT_GT(document->documentLayout()->documentSize().height(), 0);
      EXPECT_FALSE(notice.grab().isNull());
      EXPECT_LE(table_depth(document->rootFrame()), services::kChangeListHtmlBounds.max_table_depth);
      // The reader's elements, the empty first line and the ellipsis.
      EXPECT_LE(document->blockCount(), services::kChangeListHtmlBounds.max_elements + 2);
      // Characters are bounded by the text bound plus one per element plus a small slack.
      EXPECT_LE(document->characterCount(), services::kChangeListHtmlBounds.max_text_chars +
                                                 services::kChangeListHtmlBounds.max_elements + 8);
      EXPECT_TRUE(document->toPlainText().contains(QString::fromLatin1(list.kept_text)));
    }
  }
}

TEST(DownloadDialog, FetchesWhileShownAndClosesByItself) {
  test_support::FakeUpdateSite site;
  test_support::TempFolder dir;
  test_support::Ed25519TestKey key;
  // The site serves the installer with a valid release signature, and the key's public half goes
  // into the settings, so the download can end as Verified.
  site.installer(kInstaller, key.sign_release(kInstaller, QStringLiteral("2.0.0.0")));
  services::UpdateSettings settings;
  settings.public_key_base64 = key.public_key_base64();
  services::InstallerDownload download(std::make_shared<platform::CurlHttpClient>(), settings,
                                       QStringLiteral("2.0.0.0"));
  Takt_download_dlg dialog(download);
  dialog.link = QString::fromStdString(site.installer_url());
  dialog.file_name = dir.file("setup_akt.exe");
  EXPECT_EQ(dialog.windowTitle(), "Pobieranie aktualizacji");
  EXPECT_TRUE(dialog.findChildren<QPushButton*>().isEmpty());
  // The dialog has no buttons, but it keeps a close box.
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint)) << "the agent can leave it";

  dialog.show();
  // The dialog must hide on its own once the download ends, with the bar at 100.
  ASSERT_TRUE(test_support::wait_until([&] { return !dialog.isVisible(); }));
  EXPECT_EQ(dialog.progress_bar->value(), 100);
  EXPECT_EQ(download.outcome(), services::InstallerDownload::Outcome::Verified);
  QFile file(dialog.file_name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), kInstaller);
}

// A site that sends a few bytes now and then would hold the dialog until the
// download's own bounds let go. Escape or the close box stop the download:
// the dialog closes, and nothing of the file is left.
TEST(DownloadDialog, EscapeOrTheCloseBoxStopTheDownloadAndLeaveNoFile) {
  enum class Way { Escape, CloseBox, BeforeItBegins };
  struct Case {
    const char* name;
    Way way;
  };
  const Case cases[] = {{"Escape", Way::Escape}, {"close box", Way::CloseBox}, {"before it begins", Way::BeforeItBegins}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::FakeUpdateSite site;
    test_support::TempFolder dir;
    // Shared with the server's thread. Once set, the content provider ends the stream so the fake
    // site can stop.
    auto over = std::make_shared<std::atomic<bool>>(false);
    site.installer_handler([over](const httplib::Request&, httplib::Response& res) {
      // Announces 1,000,000 bytes but sends one byte every 20 ms, which is about 20,000 seconds
      // for the whole file. Only stopping from the dialog can end the test in time.
      res.set_content_provider(1000000, "application/octet-stream", [over](size_t, size_t, httplib::DataSink& sink) {
        if (*over) return false;
        QThread::msleep(20);
        return sink.write("#", 1);
      });
    });
    services::InstallerDownload download(std::make_shared<platform::CurlHttpClient>(), {}, QStringLiteral("2.0.0.0"));
    Takt_download_dlg dialog(download);
    dialog.link = QString::fromStdString(site.installer_url());
    dialog.file_name = dir.file("setup_akt.exe");
    dialog.show();
    // Except when pressing before the download begins, the test waits until the site has seen the
    // installer request.
    if (c.way != Way::BeforeItBegins) {
      ASSERT_TRUE(test_support::wait_until([&] {
        return site.hits(test_support::FakeUpdateSite::kInstallerPath) == 1;
      }));
    }
    if (c.way == Way::CloseBox)
      dialog.close();
    else
      press_escape(&dialog);
    const bool closed = test_support::wait_until([&] { return !dialog.isVisible(); }, 10000);
    *over = true;
    ASSERT_TRUE(closed) << "the dialog stays while the site trickles";
    EXPECT_EQ(download.outcome(), services::InstallerDownload::Outcome::Failed);
    // A stopped download must end as Failed and leave no partial file behind.
    EXPECT_FALSE(QFile::exists(dialog.file_name));
  }
}

// The same through the whole check: the agent leaves the download dialog,
// the warning follows as for any failed download, and nothing is started.
TEST(UpdateDialogs, LeavingTheDownloadGivesTheWarningAndTheProgramGoesOn) {
  test_support::FakeUpdateSite site;
  test_support::TempFolder dir;
  test_support::Ed25519TestKey key;
  auto over = std::make_shared<std::atomic<bool>>(false);
  site.offer("2.0.0.0");
  site.installer_handler([over](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1000000, "application/octet-stream", [over](size_t, size_t, httplib::DataSink& sink) {
      if (*over) return false;
      QThread::msleep(20);
      return sink.write("#", 1);
    });
  });
  services::UpdateSettings settings;
  settings.site_host = site.host();
  settings.public_key_base64 = key.public_key_base64();
  // The failure warning names this site, and the exact text is compared below.
  settings.product_web_site = QStringLiteral("www.velmaro.example");

  QWidget window;
  QStringList warnings;
  // The agent presses OK on the notice and, once the download has begun,
  // Escape on the download dialog.
  // A dialog that ignores Escape for 10 s is closed behind its back, so
  // that the check ends and the test can say so.
  QTimer agent;
  agent.setInterval(20);
  int ticks_since_escape = -1;
  bool stuck = false;
  QObject::connect(&agent, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* notice = qobject_cast<Tupd_dlg*>(modal)) notice->BitBtn1->click();
    if (auto* download = qobject_cast<Takt_download_dlg*>(modal)) {
      // 500 ticks of 20 ms is 10 seconds after the first Escape. The dialog is then closed with
      // done(), and stuck records that it had to be.
      if (ticks_since_escape >= 0 && ++ticks_since_escape > 500) {
        stuck = true;
        download->done(QDialog::Rejected);
      } else if (site.hits(test_support::FakeUpdateSite::kInstallerPath) == 1) {
        press_escape(download);
        if (ticks_since_escape < 0) ticks_since_escape = 0;
      }
    }
  });
  agent.start();
  // Warnings are collected instead of being shown.
  services::QtUpdateDialogs dialogs(&window, {}, [&](const QString& t) { warnings << t; });
  RecordingLauncher launcher;
  services::UpdateCheck check(std::make_shared<platform::CurlHttpClient>(), settings, dialogs, launcher, dir.path(),
                              QStringLiteral("1.0.0.1"));
  bool closing = false;
  bool finished = false;
  QObject::connect(&check, &services::UpdateCheck::close_requested, [&] { closing = true; });
  QObject::connect(&check, &services::UpdateCheck::finished, [&] { finished = true; });
  check.aktualizacja();
  // The check is given 20 seconds. Then over is set before the assertion so the site stops even if
  // it fails.
  const bool ended = test_support::wait_until([&] { return finished; }, 20000);
  *over = true;
  ASSERT_TRUE(ended);
  EXPECT_FALSE(stuck) << "the download dialog could not be left";
  // Leaving the download gives exactly one warning, the same text as for any failed download.
  EXPECT_EQ(warnings, QStringList{services::update_failed_text(settings.product_web_site)});
  EXPECT_TRUE(launcher.arguments.isEmpty());
  EXPECT_FALSE(closing);
  // Nothing was launched, no close of the program was asked for, and no installer file remains.
  EXPECT_FALSE(QFile::exists(dir.file("setup_akt.exe")));
}

TEST(UpdateDialogs, TheWholeCheckThroughTheModalDialogs) {
  test_support::FakeUpdateSite site;
  test_support::TempFolder dir;
  test_support::Ed25519TestKey key;
  site.offer("2.0.0.0");
  site.change_list(
      QByteArray("<p>Zmiany: pi\xea\x9c"
                 "\xe6</p>"));  // "pięść" in Windows-1250
  site.installer(kInstaller, key.sign_release(kInstaller, QStringLiteral("2.0.0.0")));
  services::UpdateSettings settings;
  settings.site_host = site.host();
  settings.public_key_base64 = key.public_key_base64();

  QWidget window;
  QStringList warnings, notices;
  // The agent reads the notice and presses OK.
  QTimer agent;
  agent.setInterval(20);
  QObject::connect(&agent, &QTimer::timeout, [&] {
    // Each time the notice is the active modal dialog, its text is recorded and OK is pressed.
    if (auto* notice = qobject_cast<Tupd_dlg*>(QApplication::activeModalWidget())) {
      notices << notice->Html->toPlainText();
      notice->BitBtn1->click();
    }
  });
  agent.start();
  services::QtUpdateDialogs dialogs(&window, {}, [&](const QString& t) { warnings << t; });
  RecordingLauncher launcher;
  services::UpdateCheck check(std::make_shared<platform::CurlHttpClient>(), settings, dialogs, launcher, dir.path(), QStringLiteral("1.0.0.1"));
  bool closing = false;
  bool over = false;
  QObject::connect(&check, &services::UpdateCheck::close_requested, [&] { closing = true; });
  QObject::connect(&check, &services::UpdateCheck::finished, [&] { over = true; });
  check.aktualizacja();
  ASSERT_TRUE(test_support::wait_until([&] { return over; }, 60000));

  ASSERT_EQ(notices.size(), 1);
  // The change list is sent as Windows-1250 bytes and must appear correctly decoded in the notice.
  EXPECT_TRUE(notices[0].contains("Zmiany: pięść"));
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
  // The verified installer is started with a /DIR= argument naming the given folder with a
  // trailing slash, and the check then asks the program to close.
  EXPECT_EQ(launcher.arguments.value(0), "/DIR=" + dir.path() + "/");
  EXPECT_TRUE(closing);
}
