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
class Toast : public QWidget {
  Q_OBJECT
 public:
  explicit Toast(QWidget* parent);

  // Shows `text` with `caption` (usually empty); a notice still on screen is replaced.
  void show_message(const QString& caption, const QString& text);

  QString caption() const;
  QString text() const;
  // Where the notice rests once it has slid in, in its window.
  QRect resting_geometry() const;

  static constexpr int kShowMs = 5000;
  static constexpr int kSlideInMs = 200;
  static constexpr int kSlideOutMs = 100;
  static constexpr int kWidth = 250;
  static constexpr int kHeight = 80;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPoint shown_position() const;
  QPoint hidden_position() const;
  void slide_out();

  QLabel* caption_label_;
  QLabel* text_label_;
  QTimer* stay_timer_;
  QPropertyAnimation* animation_;
};
