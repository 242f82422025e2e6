#include "app/toast.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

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
  layout->addWidget(text_label_, 1);

  stay_timer_ = new QTimer(this);
  stay_timer_->setSingleShot(true);
  connect(stay_timer_, &QTimer::timeout, this, &Toast::slide_out);

  animation_ = new QPropertyAnimation(this, "pos", this);
  hide();
  parent->installEventFilter(this);
}

QString Toast::caption() const { return caption_label_->text(); }
QString Toast::text() const { return text_label_->text(); }
QRect Toast::resting_geometry() const { return QRect(shown_position(), size()); }

QPoint Toast::shown_position() const {
  const QWidget* p = parentWidget();
  return QPoint(p->width() - width() - 12, p->height() - height() - 12);
}

QPoint Toast::hidden_position() const {
  const QWidget* p = parentWidget();
  return QPoint(p->width() - width() - 12, p->height());
}

void Toast::show_message(const QString& caption, const QString& text) {
  caption_label_->setText(caption);
  caption_label_->setVisible(!caption.isEmpty());
  text_label_->setText(text);
  animation_->stop();
  disconnect(animation_, &QPropertyAnimation::finished, this, nullptr);
  move(hidden_position());
  show();
  raise();
  animation_->setDuration(kSlideInMs);
  animation_->setStartValue(hidden_position());
  animation_->setEndValue(shown_position());
  animation_->start();
  stay_timer_->start(kShowMs);
}

void Toast::slide_out() {
  animation_->stop();
  animation_->setDuration(kSlideOutMs);
  animation_->setStartValue(pos());
  animation_->setEndValue(hidden_position());
  connect(animation_, &QPropertyAnimation::finished, this, &QWidget::hide, Qt::SingleShotConnection);
  animation_->start();
}

void Toast::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor back = palette().color(QPalette::ToolTipBase);
  back.setAlpha(250);
  p.fillRect(rect(), back);
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool Toast::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible() &&
      animation_->state() != QAbstractAnimation::Running)
    move(shown_position());
  return QWidget::eventFilter(watched, event);
}
