// The built program started where its X display takes no clients (a desktop
// session still starting, a display that has just gone): it ends at once
// with a word of why and exit status 1, not with an abort and a core dump.
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>

#include "support/temp_folder.h"
#include "support/virtual_display_program.h"

namespace {

// A display number no X server holds: neither its lock nor its socket exists.
QString display_nobody_serves() {
  for (int number = 4900; number < 5000; ++number) {
    if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) &&
        !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
      return QStringLiteral(":%1").arg(number);
  }
  return {};
}

}  // namespace

TEST(StartWithoutDisplay, EndsWithAMessageInsteadOfAnAbort) {
  test_support::TempFolder dir;
  const QString program_path =
      test_support::prepare_program_folder(dir, QStringLiteral(VELMARO_PROGRAM_PATH), QStringLiteral("admin"), {});
  ASSERT_FALSE(program_path.isEmpty());
  const QString display = display_nobody_serves();
  ASSERT_FALSE(display.isEmpty());

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  program.setProcessEnvironment(env);
  program.setWorkingDirectory(dir.path());
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(program_path, {});
  ASSERT_TRUE(program.waitForFinished(60000));
  const QString output = QString::fromLocal8Bit(program.readAll());
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(program.exitCode(), 1) << output.toStdString();
  EXPECT_TRUE(output.contains(display)) << output.toStdString();
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("core")))) << "a core dump was left";
}
