// The update notice and the download dialog offscreen: their texts, a change
// list that cannot reach outside the view, a bar that follows the download,
// and the whole check through the real modal dialogs.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "platform/http_client.h"
#include "services/installer_download.h"
#include "services/installer_launcher.h"
#include "services/installer_signature.h"
#include "services/ui/akt_download_dlg.h"
#include "services/ui/change_list_view.h"
#include "services/ui/qt_update_dialogs.h"
#include "services/ui/upd_dlg.h"
#include "services/update_check.h"
#include "support/ed25519_test_key.h"
#include "support/event_loop_wait.h"
#include "support/fake_update_site.h"
#include "support/temp_folder.h"

namespace {

const QByteArray kInstaller("#!/bin/sh\nexit 0\n");

QStringList label_texts(const QWidget& w) {
  QStringList texts;
  for (const QLabel* l : w.findChildren<QLabel*>()) texts << l->text();
  return texts;
}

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
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].trimmed().isEmpty());
  EXPECT_EQ(lines[1], "Nowy kalkulator Łódź");
  notice.BitBtn1->click();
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
  notice.Html->setSearchPaths({dir.path()});
  notice.add_change_list("<p><img src=\"" + url.toString() + "\"><img src=\"obraz.png\"></p>");
  EXPECT_FALSE(notice.Html->document()->resource(QTextDocument::ImageResource, url).isValid());
  EXPECT_FALSE(notice.Html->document()->resource(QTextDocument::ImageResource, QUrl("obraz.png")).isValid());
  EXPECT_FALSE(notice.Html->loadResource(QTextDocument::StyleSheetResource, url).isValid());
}

TEST(DownloadDialog, FetchesWhileShownAndClosesByItself) {
  test_support::FakeUpdateSite site;
  test_support::TempFolder dir;
  site.installer(kInstaller, QByteArray("s"));
  services::InstallerDownload download(std::make_shared<platform::CurlHttpClient>(), {});
  Takt_download_dlg dialog(download);
  dialog.link = QString::fromStdString(site.installer_url());
  dialog.file_name = dir.file("setup_akt.exe");
  EXPECT_EQ(dialog.windowTitle(), "Pobieranie aktualizacji");
  EXPECT_TRUE(dialog.findChildren<QPushButton*>().isEmpty());

  dialog.show();
  dialog.reject();  // Escape or the close box
  EXPECT_TRUE(dialog.isVisible()) << "the agent cannot stop the download";
  ASSERT_TRUE(test_support::wait_until([&] { return !dialog.isVisible(); }));
  EXPECT_EQ(dialog.progress_bar->value(), 100);
  QFile file(dialog.file_name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), kInstaller);
}

TEST(UpdateDialogs, TheWholeCheckThroughTheModalDialogs) {
  test_support::FakeUpdateSite site;
  test_support::TempFolder dir;
  test_support::Ed25519TestKey key;
  site.offer("2.0.0.0");
  site.change_list(
      QByteArray("<p>Zmiany: pi\xea\x9c"
                 "\xe6</p>"));  // "pięść" in Windows-1250
  site.installer(kInstaller, key.sign(services::signed_message(kInstaller, QStringLiteral("2.0.0.0"))));
  services::UpdateSettings settings;
  settings.site_host = site.host();
  settings.public_key_base64 = key.public_key_base64();

  QWidget window;
  QStringList warnings, notices;
  // The agent reads the notice and presses OK.
  QTimer agent;
  agent.setInterval(20);
  QObject::connect(&agent, &QTimer::timeout, [&] {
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
  EXPECT_TRUE(notices[0].contains("Zmiany: pięść"));
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
  EXPECT_EQ(launcher.arguments.value(0), "/DIR=" + dir.path() + "/");
  EXPECT_TRUE(closing);
}
