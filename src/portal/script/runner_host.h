#pragma once
#include <QString>

struct SlotTable;

// What the script runner needs from the rest of the program besides the
// insurer tabs: the run's state and the hand-overs to the template
// variables, the matcher and the premiums. The program gives it the real
// one; tests give it a fake that records what the runner did.
class RunnerHost {
 public:
  virtual ~RunnerHost() = default;

  // The run's slot table and the program-wide stop flag `stop_work`.
  virtual SlotTable& slot_table() = 0;
  virtual bool stop_work() const = 0;

  // The value of a script argument: `z_bazy` of the template variables
  // (a text beginning with "%" names a value; any other text is itself).
  virtual QString z_bazy(const QString& argument, int id, int slot) = 0;
  // Hands slot `slot` to the vehicle matcher (`set_auto`).
  virtual void set_auto(int slot) = 0;
  // Inserts the premiums read for slot `slot` (`wstaw_kwota_oc`).
  virtual void wstaw_kwota_oc(int slot) = 0;
};
