#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

class QApplication;
class QWidget;

// Every dialog of the program opens with its frame (title bar and borders
// included) inside the work area of its screen. Qt centres a dialog before
// the window manager has framed it and then places its client area where
// the frame was meant to go, so the title bar of a dialog nearly as tall as
// the screen ended above it; here the frame is counted before the dialog is
// shown.

// The top-left of a frame of `frame_size` centred over `over`, kept inside
// `work_area` (right and bottom edges first, then left and top).
QPoint centred_frame_position(const QRect& over, const QSize& frame_size, const QRect& work_area);

// Places `dialog` as it is about to be shown: centred over its owner's
// window (over the work area without an owner), or, when the program gave it
// a position of its own, there; in both cases with its frame inside the work
// area.
void place_dialog(QWidget* dialog);

// Has every dialog of `app` placed by place_dialog whenever it is shown,
// once it is as wide as its title needs (app/dialog_title_width.h).
// Installing it again changes nothing; removing it leaves the placing to Qt.
void install_dialog_placement(QApplication& app);
void remove_dialog_placement(QApplication& app);
