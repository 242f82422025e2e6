#pragma once
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class QTimer;

// The program's non-blocking notice: a small panel that slides into the
// bottom-right corner of its parent window, stays 5 seconds and slides out.
// It lives inside the main window, since a top-level window cannot place
// itself on every desktop. Refusals, connection failures and confirmations
// are shown with it.
//
// It is a control of its window: created before the window takes the
// desktop's font, it grows with the window (box, text and caption by the
// window's factor). Where a button or field of the page shown would lie
// under it, it rests just above them instead, so that for its seconds on the
// screen it takes nothing away the agent may press.
class Toast : public QWidget {
  Q_OBJECT
 public:
  explicit Toast(QWidget* parent);

  // Shows `text` with `caption` (usually empty); a notice still on screen is replaced.
  void show_message(const QString& caption, const QString& text);

  QString caption() const;
  QString text() const;
  // Where the notice rests once it has slid in, in its window, clear of the
  // buttons and fields shown there now.
  QRect resting_geometry() const;
  // What is shown under the notice changed (another page): a notice on the
  // screen moves to where it covers nothing.
  void find_place();

  static constexpr int kShowMs = 5000;
  static constexpr int kSlideInMs = 200;
  static constexpr int kSlideOutMs = 100;
  // The designed box and its distance from the window's edges, at the
  // window's designed font; they grow with it.
  static constexpr int kWidth = 250;
  static constexpr int kHeight = 80;
  static constexpr int kGap = 12;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPoint shown_position() const;
  QPoint hidden_position() const;
  int gap() const;
  void slide_out();

  QLabel* caption_label_;
  QLabel* text_label_;
  QTimer* stay_timer_;
  QPropertyAnimation* animation_;
  bool sliding_out_ = false;
};
