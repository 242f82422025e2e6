#pragma once
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QVariant>
#include <optional>

#include "support/temp_folder.h"
#include "support/virtual_display.h"

namespace test_support {

// The built program as a whole process on a virtual display, started from a
// prepared program folder, and the outside measures taken of it. Only the
// process started here is ever stopped here.
class ProgramOnDisplay {
 public:
  ~ProgramOnDisplay();

  // Starts `program_path` in `folder` on `display`, as a desktop would,
  // with `environment` added to the test's own (QT_FONT_DPI, say).
  bool start(const VirtualDisplay& display, const QString& folder, const QString& program_path,
             const QMap<QString, QString>& environment = {});
  // Types the administrator's password into the login dialog and returns the
  // main window once it is up; nothing when either never comes.
  std::optional<unsigned long> sign_in(const VirtualDisplay& display, const QString& password);
  // Waits until the process has ended by itself.
  bool ended(int timeout_ms);
  QProcess& process() { return process_; }
  QString output();

 private:
  QProcess process_;
};

// A program folder: a copy of `built_program`, an installation file with `installation`
// (name=value lines) beside the stores' keys and the administrator's hash of
// `admin_password`, and a catalogue of one insurer whose portal nobody
// serves. Returns the program's path, empty when something failed.
QString prepare_program_folder(const TempFolder& folder, const QString& built_program, const QString& admin_password,
                               const QMap<QString, QString>& installation);

// A program folder as above whose installation names the update site
// `update_site` ("127.0.0.1:<port>"), the key its releases are signed with
// and the product's web site.
QString prepare_program_folder_with_update_site(const TempFolder& folder, const QString& built_program,
                                                const QString& admin_password, const QString& update_site,
                                                const QString& public_key_base64);

// Stores named options in the folder's options store, as the program keeps
// them (numbers as numbers).
bool set_program_options(const QString& folder, const QMap<QString, QVariant>& options);

// The side panel's button `index` (0 the start button, 4 the scan button),
// found on the screen: the panel is the one narrow strip of the window's own
// colour between the two grids, and each button shows one icon in it.
std::optional<QPoint> side_panel_button(const QImage& screen, const QRect& window, int index);
// Waits until the window has drawn its side panel's button `index` and
// clicks it as the agent would; false when the button never showed, and the
// screen is then saved to `screen_file` for a look.
bool click_side_panel_button(const VirtualDisplay& display, unsigned long window, int index,
                             const QString& screen_file);

// How long the program's interface thread takes to answer, measured from
// outside: a window manager's ping (_NET_WM_PING) is sent to `window` every
// `interval_ms` and each answer timed, for `duration_ms`. A ping unanswered
// after `give_up_ms` ends the measure and counts as that long.
struct PingGaps {
  qint64 longest_ms = 0;
  int answered = 0;
  bool gave_up = false;
};
PingGaps measure_ping_gaps(const VirtualDisplay& display, unsigned long window, int duration_ms, int interval_ms = 20,
                           int give_up_ms = 5000);

}  // namespace test_support
