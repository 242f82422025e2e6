/*
 * Shows a notice panel inside its parent widget that slides in from the parent's right edge and
 * rests where platform::alert_position puts it, clear of the controls the agent can press.
 * show_message sets the text, animates the pos property to the resting point and starts a
 * single-shot timer. When the timer fires, slide_out animates the panel back past the right edge
 * and hides it. The parent's resize events come through eventFilter to find_place, which moves the
 * notice again. The shared sliding_out_ flag stops find_place from pulling a leaving notice back
 * in.
 */
#include "app/toast.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

#include "platform/alert_placement.h"

namespace {

// Labels and other display-only widgets do not count, so the notice may cover them.
bool pressable(const QWidget* widget) {
  return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
         qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
         qobject_cast<const QTabBar*>(widget);
}

// The buttons, fields and tabs of `window` the agent may press now (shown and
// enabled), in the window's coordinates; `toast`'s own parts aside.
std::vector<QRect> controls_under(const QWidget* window, const QWidget* toast) {
  std::vector<QRect> out;
  // findChildren searches recursively, so widgets on hidden pages are found too. isVisible is
  // false when any ancestor is hidden, which leaves those out. The window() check skips dialogs
  // and other top-level windows parented inside.
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    if (!pressable(widget) || widget->window() != window->window() || !widget->isVisible() || !widget->isEnabled())
      continue;
    // Keeps the notice from avoiding itself.
    if (widget == toast || toast->isAncestorOf(widget)) continue;
    out.emplace_back(widget->mapTo(window, QPoint(0, 0)), widget->size());
  }
  return out;
}

}  // namespace

// `parent` must not be null: the event filter is installed on it, and every position is computed
// from it.
Toast::Toast(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("toast2"));
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_TransparentForMouseEvents, false);

  caption_label_ = new QLabel(this);
  caption_label_->setObjectName(QStringLiteral("toast_caption"));
  QFont caption_font(QStringLiteral("Tahoma"));
  caption_font.setPixelSize(13);
  caption_font.setBold(true);
  caption_label_->setFont(caption_font);
  caption_label_->setAlignment(Qt::AlignCenter);

  text_label_ = new QLabel(this);
  text_label_->setObjectName(QStringLiteral("toast_text"));
  QFont text_font(QStringLiteral("Tahoma"));
  text_font.setPixelSize(11);
  text_label_->setFont(text_font);
  text_label_->setAlignment(Qt::AlignCenter);
  text_label_->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->addWidget(caption_label_);
  // Stretch 1 gives the text any spare height; with the caption hidden, the text takes the whole
  // box.
  layout->addWidget(text_label_, 1);

  stay_timer_ = new QTimer(this);
  stay_timer_->setSingleShot(true);
  connect(stay_timer_, &QTimer::timeout, this, &Toast::slide_out);

  // Animates this widget's pos property; the start and end points are set before each run.
  animation_ = new QPropertyAnimation(this, "pos", this);
  hide();
  // Watches the parent only for resizes (see eventFilter).
  parent->installEventFilter(this);
}

QString Toast::caption() const { return caption_label_->text(); }
QString Toast::text() const { return text_label_->text(); }
// Computed fresh on each call, with a new scan of the window's controls.
QRect Toast::resting_geometry() const { return QRect(shown_position(), size()); }

// The gap grows with the box, as the window's own margins do.
int Toast::gap() const { return qRound(kGap * static_cast<double>(width()) / kWidth); }

// The result depends on the parent's current size and on which controls are visible and enabled
// now, so it can change between calls.
QPoint Toast::shown_position() const {
  const QWidget* p = parentWidget();
  return platform::alert_position(p->rect(), size(), gap(), controls_under(p, this));
}

// Beside the window's right edge, at the height it rests at: it slides in
// and out sideways, over nothing but where it rests.
QPoint Toast::hidden_position() const { return QPoint(parentWidget()->width(), shown_position().y()); }

void Toast::show_message(const QString& caption, const QString& text) {
  caption_label_->setText(caption);
  caption_label_->setVisible(!caption.isEmpty());
  text_label_->setText(text);
  animation_->stop();
  sliding_out_ = false;
  // Removes the hide callback from a slide-out still pending, which would otherwise hide this new
  // message when the stopped animation finishes.
  disconnect(animation_, &QPropertyAnimation::finished, this, nullptr);
  const QPoint from = hidden_position();
  move(from);
  show();
  raise();
  animation_->setDuration(kSlideInMs);
  animation_->setStartValue(from);
  animation_->setEndValue(shown_position());
  animation_->start();
  // Restarting the timer gives a replacing message its full kShowMs.
  stay_timer_->start(kShowMs);
}

void Toast::find_place() {
  // Does nothing while the notice is hidden or leaving, so it cannot bring back a notice on its
  // way out.
  if (!isVisible() || sliding_out_) return;
  // While sliding in, only the target changes, so the slide continues without a jump.
  if (animation_->state() == QAbstractAnimation::Running)
    animation_->setEndValue(shown_position());
  else
    move(shown_position());
}

void Toast::slide_out() {
  animation_->stop();
  sliding_out_ = true;
  animation_->setDuration(kSlideOutMs);
  animation_->setStartValue(pos());
  // Moves straight right from wherever it is now, e.g. from (x, 500) to (parent width, 500), until
  // it is just off the parent's right edge.
  animation_->setEndValue(QPoint(parentWidget()->width(), pos().y()));
  connect(
      animation_, &QPropertyAnimation::finished, this,
      [this] {
        // Cleared before hiding, so a later find_place or show_message starts from a notice that
        // is not leaving.
        sliding_out_ = false;
        hide();
      },
      Qt::SingleShotConnection);
  animation_->start();
}

void Toast::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor back = palette().color(QPalette::ToolTipBase);
  // Alpha 250 of 255 leaves the panel almost opaque.
  back.setAlpha(250);
  p.fillRect(rect(), back);
  p.setPen(palette().color(QPalette::Mid));
  // The -1 adjustment keeps the one-pixel outline inside the widget's rect.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool Toast::eventFilter(QObject* watched, QEvent* event) {
  // Returns the base result, so the parent still receives its resize; nothing is filtered out.
  if (watched == parentWidget() && event->type() == QEvent::Resize) find_place();
  return QWidget::eventFilter(watched, event);
}
