/*
 * Runs the built program as its own process on a virtual X display, and drives or measures it from
 * outside. A test first builds a program folder with prepare_program_folder (or its update-site
 * variant), and may then write options into that folder's options store with set_program_options.
 * ProgramOnDisplay::start launches the copy there, and sign_in types the password into the login
 * window and waits for the main window. click_side_panel_button and measure_ping_gaps then act on
 * that window. Windows are found by title, and buttons by runs of one pixel colour on a grabbed
 * screen.
 */
#include "support/virtual_display_program.h"

#include <poll.h>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "app/main_form_stores.h"
#include "data/options/options.h"
#include "data/store/auth.h"
#include "data/store/store_set.h"
#include "platform/installation.h"
#include "portal/insurers/insurer_list_catalogue.h"
#include "support/event_loop_wait.h"
// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>

namespace test_support {

// Only a process that is still running is killed, and the destructor waits up to ten seconds for
// it to end before the QProcess goes away.
ProgramOnDisplay::~ProgramOnDisplay() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(10000);
}

bool ProgramOnDisplay::start(const VirtualDisplay& display, const QString& folder, const QString& program_path,
                             const QMap<QString, QString>& environment) {
  // The test's own environment is the base. DISPLAY points the child at the virtual display,
  // QT_QPA_PLATFORM selects the X11 backend, and the `environment` entries go in last, so they
  // override both.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display.name());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  for (auto it = environment.begin(); it != environment.end(); ++it) env.insert(it.key(), it.value());
  process_.setProcessEnvironment(env);
  process_.setWorkingDirectory(folder);
  // Merged channels put stderr into the same buffer that output() reads.
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.start(program_path, {});
  // False when the program has not started within ten seconds.
  return process_.waitForStarted(10000);
}

// readAll drains the buffer, so each call returns only what arrived since the previous one.
QString ProgramOnDisplay::output() { return QString::fromLocal8Bit(process_.readAll()); }

std::optional<unsigned long> ProgramOnDisplay::sign_in(const VirtualDisplay& display, const QString& password) {
  // Kept once seen: a search that misses the dialog for a moment under load
  // must not undo a found one.
  std::vector<unsigned long> login;
  wait_until(
      [&] {
        if (login.empty()) login = display.windows(QStringLiteral("^Logowanie"));
        return !login.empty();
      },
      60000);
  // No login window appeared within a minute.
  if (login.empty()) return std::nullopt;
  // The login stays blank (the administrator), the password is typed, Enter confirms.
  const QString dialog = QString::number(login.front());
  // The chain stops at the first failing xdotool call. windowfocus --sync waits until the dialog
  // has focus, so the keys that follow go to it.
  if (!display.xdotool({"windowfocus", "--sync", dialog}) || !display.xdotool({"key", "Tab"}) ||
      !display.xdotool({"type", "--delay", "20", password}) || !display.xdotool({"key", "Return"}))
    return std::nullopt;
  std::vector<unsigned long> windows;
  // A window with that title counts only once it is wider than 400 pixels, so one that has not yet
  // reached its real size is not taken.
  const bool shown = wait_until(
      [&] {
        windows = display.windows(QStringLiteral("^Velmaro$"));
        return !windows.empty() && display.window_size(windows.front()).width() > 400;
      },
      60000);
  if (!shown) return std::nullopt;
  return windows.front();
}

bool ProgramOnDisplay::ended(int timeout_ms) {
  return wait_until([&] { return process_.state() == QProcess::NotRunning; }, timeout_ms);
}

QString prepare_program_folder(const TempFolder& folder, const QString& built_program, const QString& admin_password,
                               const QMap<QString, QString>& installation) {
  const QString program = folder.file(QStringLiteral("velmaro"));
  // QFile::copy does not overwrite an existing file, so a folder can be prepared only once.
  if (!QFile::copy(built_program, program)) return {};
  // Owner read, write and execute, so the copy can be started.
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString ini = write_installation(folder.path(), store::password_hash(admin_password));
  {
    // The extra name=value lines go after what write_installation wrote, and the block closes the
    // file at once.
    QFile f(ini);
    if (!f.open(QIODevice::Append)) return {};
    for (auto it = installation.begin(); it != installation.end(); ++it)
      f.write((it.key() + u'=' + it.value() + u'\n').toUtf8());
  }
  // A catalogue with one insurer whose address is port 9 on the local host. If the catalogue write
  // fails, the whole preparation returns an empty path.
  portal::CatalogueEntry entry;
  entry.nazwa = QStringLiteral("Towarzystwo 1");
  entry.adres = QStringLiteral("http://127.0.0.1:9/portal.html");
  QString error;
  if (!portal::write_catalogue({entry}, folder.file(QStringLiteral("serwery.db")), &error)) return {};
  return program;
}

QString prepare_program_folder_with_update_site(const TempFolder& folder, const QString& built_program,
                                                const QString& admin_password, const QString& update_site,
                                                const QString& public_key_base64) {
  return prepare_program_folder(folder, built_program, admin_password,
                                {{QString::fromLatin1(platform::kUpdateSiteHostKey), update_site},
                                 {QString::fromLatin1(platform::kUpdatePublicKeyKey), public_key_base64},
                                 {QString::fromLatin1(platform::kProductWebSiteKey), "www.velmaro.example"}});
}

// Keys come from the folder's installation file, and store messages are ignored. The current
// options are loaded, the given ones override them, and everything is saved.
bool set_program_options(const QString& folder, const QMap<QString, QVariant>& options) {
  QString error;
  const std::optional<platform::Installation> inst =
      platform::load_installation(folder + u'/' + QString::fromLatin1(platform::kInstallationFileName), &error);
  if (!inst) return false;
  store::StoreSet stores(folder, store::StoreKeys::from_installation(*inst), [](const QString&) {});
  if (!stores.open_opc()) return false;
  Options opc;
  opc.wczytaj_opc(options_store_access(stores));
  for (auto it = options.begin(); it != options.end(); ++it) {
    // Only a QVariant holding an int is stored as a number. Any other type, including qlonglong or
    // double, is stored as its string form.
    if (it.value().typeId() == QMetaType::Int)
      opc.set_opc_int(it.key(), it.value().toInt());
    else
      opc.set_opc_str(it.key(), it.value().toString());
  }
  const bool saved = opc.zapisz_opc();
  // Closed whether or not the save worked, and the save result is returned.
  stores.close_stores();
  return saved;
}

bool click_side_panel_button(const VirtualDisplay& display, unsigned long window, int index,
                             const QString& screen_file) {
  // Each try grabs the screen again, until the button is found or 30 seconds pass. The last grab
  // is kept so it can be saved on failure.
  std::optional<QPoint> button;
  QImage screen;
  wait_until(
      [&] {
        screen = display.grab();
        // The window's rectangle is placed at the screen's top-left corner.
        button = side_panel_button(screen, QRect(QPoint(0, 0), display.window_size(window)), index);
        return button.has_value();
      },
      30000);
  if (!button) {
    screen.save(screen_file);
    return false;
  }
  // Moves the pointer to the icon's middle, waits until it has arrived, then presses the left
  // button.
  return display.xdotool({"mousemove", "--sync", QString::number(button->x()), QString::number(button->y())}) &&
         display.xdotool({"click", "1"});
}

// Scans one row, 30 pixels above the window's bottom, for runs of a single colour. The first run
// that is 48 to 120 pixels wide and starts more than 100 pixels from the left edge is taken as the
// panel, and it is the only one searched. For a window whose bottom is 599, the row scanned is
// 569.
std::optional<QPoint> side_panel_button(const QImage& screen, const QRect& window, int index) {
  const int y = window.bottom() - 30;
  if (screen.isNull() || y <= window.top()) return std::nullopt;
  int run_start = window.left();
  // x goes one past the right edge so that the last run is closed too.
  for (int x = window.left() + 1; x <= window.right() + 1; ++x) {
    const bool ends = x > window.right() || screen.pixel(x, y) != screen.pixel(run_start, y);
    if (!ends) continue;
    const int width = x - run_start;
    // A run from 300 to 359 is 60 wide, and its icons are looked for down column 330.
    if (width >= 48 && width <= 120 && run_start > window.left() + 100) {
      const QRgb panel = screen.pixel(run_start, y);
      const int column = run_start + width / 2;
      // Down the middle of the strip: each run of rows that are not the
      // panel's colour is one button's icon (short breaks inside an icon
      // are bridged).
      int top = window.top();
      while (top < y && screen.pixel(column, top) != panel) ++top;
      // icon is the number of the current icon, -1 before the first. last_icon_row starts far
      // enough up that the first drawn pixel always opens a new icon.
      int icon = -1;
      int icon_start = -1;
      int last_icon_row = -100;
      for (int row = top; row < y; ++row) {
        const bool drawn = screen.pixel(column, row) != panel;
        if (!drawn) continue;
        // A gap of more than 6 rows starts a new icon. Before counting it, the icon that just
        // ended is returned if it is the one asked for, at the middle of its rows: rows 100 to 131
        // give y 115.
        if (row - last_icon_row > 6) {
          if (icon == index) return QPoint(column, (icon_start + last_icon_row) / 2);
          ++icon;
          icon_start = row;
        }
        last_icon_row = row;
      }
      // The last icon has no gap after it, so it is checked once the loop ends.
      if (icon == index) return QPoint(column, (icon_start + last_icon_row) / 2);
      // The panel shows fewer than index+1 icons.
      return std::nullopt;
    }
    run_start = x;
  }
  return std::nullopt;
}

PingGaps measure_ping_gaps(const VirtualDisplay& display, unsigned long window, int duration_ms, int interval_ms,
                           int give_up_ms) {
  PingGaps gaps;
  // A separate Xlib connection. If it cannot be opened, the result is gave_up with nothing
  // answered.
  Display* x = XOpenDisplay(display.name().toLatin1().constData());
  if (!x) {
    gaps.gave_up = true;
    return gaps;
  }
  const Window root = DefaultRootWindow(x);
  // The answer is sent to the root window, for those who listen to its
  // structure.
  XSelectInput(x, root, StructureNotifyMask | SubstructureNotifyMask);
  const Atom protocols = XInternAtom(x, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(x, "_NET_WM_PING", False);
  QElapsedTimer clock;
  clock.start();
  long serial = 1;
  while (clock.elapsed() < duration_ms) {
    // A ClientMessage in the window manager's ping form: data[0] is the ping atom, data[1] the
    // serial that identifies the answer, data[2] the window.
    XEvent out{};
    out.xclient.type = ClientMessage;
    out.xclient.window = window;
    out.xclient.message_type = protocols;
    out.xclient.format = 32;
    out.xclient.data.l[0] = static_cast<long>(ping);
    out.xclient.data.l[1] = serial;
    out.xclient.data.l[2] = static_cast<long>(window);
    // With an empty event mask, X delivers the event to the client that created the window.
    XSendEvent(x, window, False, NoEventMask, &out);
    XFlush(x);
    const qint64 sent_at = clock.elapsed();
    bool answered = false;
    // Reads every queued event, then waits at most 2 ms on the connection's socket before looking
    // again. This repeats until the answer with this serial arrives or give_up_ms has passed.
    while (!answered && clock.elapsed() - sent_at < give_up_ms) {
      while (!answered && XPending(x) > 0) {
        XEvent in{};
        XNextEvent(x, &in);
        answered = in.type == ClientMessage && in.xclient.message_type == protocols &&
                   static_cast<Atom>(in.xclient.data.l[0]) == ping && in.xclient.data.l[1] == serial;
      }
      if (answered) break;
      pollfd fd{ConnectionNumber(x), POLLIN, 0};
      ::poll(&fd, 1, 2);
    }
    // An unanswered ping counts for the whole time waited, which is at least give_up_ms.
    gaps.longest_ms = std::max(gaps.longest_ms, clock.elapsed() - sent_at);
    if (!answered) {
      gaps.gave_up = true;
      break;
    }
    ++gaps.answered;
    ++serial;
    // Pings start interval_ms apart. With 20 ms and an answer after 5 ms, it sleeps 15 ms. An
    // answer slower than the interval sends the next ping at once.
    const qint64 next = sent_at + interval_ms;
    if (clock.elapsed() < next) QThread::msleep(static_cast<unsigned long>(next - clock.elapsed()));
  }
  XCloseDisplay(x);
  return gaps;
}

}  // namespace test_support
