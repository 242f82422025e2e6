#pragma once
#include <functional>

class QObject;
class QWidget;

// Calls `then` once, from the event loop, right after `widget` has painted
// itself for the first time, i.e. once its first picture has gone to the
// screen. Nothing is called when `widget` or `context` is gone by then.
void call_after_first_paint(QWidget& widget, QObject& context, std::function<void()> then);
