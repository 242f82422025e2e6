#pragma once
#include <QApplication>

#include "app/skins.h"
#include "support/application_look_guard.h"

namespace test_support {

// The program's skins registered and its application skin worn for one test,
// as the program wears them from its start; the look is put back afterwards.
class ProgramSkin {
 public:
  ProgramSkin() {
    register_program_skins();
    applied_ = apply_application_skin(*qApp);
  }
  ~ProgramSkin() { unregister_program_skins(); }
  ProgramSkin(const ProgramSkin&) = delete;
  ProgramSkin& operator=(const ProgramSkin&) = delete;

  bool applied() const { return applied_; }

 private:
  ApplicationLookGuard look_;
  bool applied_ = false;
};

}  // namespace test_support
