#pragma once
#include <QApplication>
#include <QString>
#include <QWidget>
#include <cstdio>

// What the tools that draw the program's dialogs into pictures share.

// Without a display the tools draw offscreen; with one they use it, so a
// desktop's fonts and scaling can be looked at.
inline void draw_offscreen_without_display() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Shows `dialog`, lets it lay itself out for `turns` turns of the event loop
// and saves its picture at `path`; prints the file written, or why not.
inline bool save_picture(QWidget& dialog, const QString& path, int turns = 1) {
  dialog.show();
  for (int i = 0; i < turns; ++i) QApplication::processEvents();
  if (!dialog.grab().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}
