#include "app/display_check.h"

#include <xcb/xcb.h>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// What the guard needs inside Qt's message handler, which takes no context.
struct GuardState {
  QtMessageHandler previous = nullptr;
  int argc = 0;
  char** argv = nullptr;
};
GuardState guard_state;

void guarded_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (guard_state.previous) {
      guard_state.previous(type, context, message);
    } else {
      std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    }
    return;
  }
  // Qt's own text for it would advise reinstalling the program; a display
  // gone is said as the check says it.
  const std::optional<QString> why = display_unreachable_at_start(guard_state.argc, guard_state.argv);
  const QString text = why ? *why : qFormatLogMessage(type, context, message);
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  // Half of Qt is made: nothing of it is taken down, the process just ends.
  std::_Exit(1);
}

}  // namespace

bool opens_x_display(const QString& platform_argument, const QString& platform_variable,
                     const QString& wayland_display) {
  const QString chosen = platform_argument.isEmpty() ? platform_variable : platform_argument;
  if (chosen.isEmpty()) return wayland_display.isEmpty();
  // "wayland;xcb" lets Qt fall back by itself: only a single X choice is ours to check.
  if (chosen.contains(u';')) return false;
  return chosen.section(u':', 0, 0).trimmed() == QLatin1String("xcb");
}

QString platform_argument(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
      return QString::fromLocal8Bit(argv[i + 1]);
  return {};
}

std::optional<QString> unreachable_x_display(const QByteArray& name) {
  xcb_connection_t* connection = xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr);
  const bool reached = connection && xcb_connection_has_error(connection) == 0;
  if (connection) xcb_disconnect(connection);
  if (reached) return std::nullopt;
  const QString shown = name.isEmpty() ? QStringLiteral("(DISPLAY is not set)") : QString::fromLocal8Bit(name);
  return QStringLiteral("Velmaro: the display %1 cannot be opened; the program needs a desktop to show its windows")
      .arg(shown);
}

std::optional<QString> display_unreachable_at_start(int argc, char** argv) {
  if (!opens_x_display(platform_argument(argc, argv), qEnvironmentVariable("QT_QPA_PLATFORM"),
                       qEnvironmentVariable("WAYLAND_DISPLAY")))
    return std::nullopt;
  return unreachable_x_display(qgetenv("DISPLAY"));
}

std::optional<QString> prepare_then_check_display(const std::function<void()>& prepare,
                                                  const std::function<std::optional<QString>()>& check) {
  prepare();
  return check();
}

PlatformStartGuard::PlatformStartGuard(int argc, char** argv) {
  guard_state.argc = argc;
  guard_state.argv = argv;
  previous_ = qInstallMessageHandler(guarded_message);
  guard_state.previous = previous_;
}

PlatformStartGuard::~PlatformStartGuard() {
  qInstallMessageHandler(previous_);
  guard_state = {};
}
