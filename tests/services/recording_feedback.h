#pragma once
#include <QList>
#include <QStringList>

#include "services/call_feedback.h"

// Records what a call showed the agent: the busy switches and the notices.
struct RecordingFeedback : services::CallFeedback {
  QList<bool> busy;
  QStringList failures;
  void set_busy(bool on) override { busy << on; }
  void show_failure(const QString& text) override { failures << text; }
};
