#pragma once
#include <QObject>
#include <QTimer>

namespace scanning {

// The scan dialog's polling timer, with the behaviour its schedule relies on:
// switching on a running timer changes nothing; a new interval set while it
// runs starts a fresh period of that length at once (so the tick that sets
// 3000 ms is followed by the next one 3 s later). Tests drive a clock of
// their own through this interface.
class PollTimer : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~PollTimer() override = default;

  virtual bool enabled() const = 0;
  virtual void set_enabled(bool on) = 0;
  virtual int interval() const = 0;
  virtual void set_interval(int ms) = 0;

 signals:
  void tick();
};

// The real one, on a QTimer.
class QtPollTimer : public PollTimer {
  Q_OBJECT
 public:
  explicit QtPollTimer(QObject* parent = nullptr);

  bool enabled() const override { return timer_.isActive(); }
  void set_enabled(bool on) override;
  int interval() const override { return timer_.interval(); }
  void set_interval(int ms) override { timer_.setInterval(ms); }

 private:
  QTimer timer_;
};

}  // namespace scanning
