#pragma once
#include <QObject>

#include "data/memtable/memtable.h"
#include "services/agent_work.h"

// Tells when the agent begins working, once the main window has been shown:
// a key or a mouse button pressed by the agent in any of the program's
// windows (the grids, the portal tabs, a dialog), a dialog opened over the
// window, or the quote record changed by anyone (the grid, the sibling
// program, a scan). Once it has seen that, it stops looking.
class AgentWorkWatch : public QObject, private memtable::Observer {
  Q_OBJECT
 public:
  AgentWorkWatch(memtable::MemTable& quote, QObject* parent = nullptr);
  ~AgentWorkWatch() override;

  const services::AgentWork& work() const { return work_; }
  // For what the window itself knows is work (a run started by a button).
  void begin(const QString& reason);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void stop_watching();
  // Leaving a field writes its value back even when it is unchanged: only a
  // record that differs from the one the first showing set up is a change.
  void quote_touched();

  void table_about_to_reset() override {}
  void table_reset() override { quote_touched(); }
  void rows_about_to_insert(int, int) override {}
  void rows_inserted() override { quote_touched(); }
  void rows_about_to_remove(int, int) override {}
  void rows_removed() override { quote_touched(); }
  void value_changed(int, int) override { quote_touched(); }
  void table_destroyed() override { quote_ = nullptr; }

  services::AgentWork work_;
  memtable::MemTable* quote_ = nullptr;
  memtable::MemTable quote_at_start_;
};
