#pragma once
#include <QApplication>

#include "app/dialog_placement.h"
#include "app/skins.h"
#include "support/application_look_guard.h"

namespace test_support {

// The program's look for one test, as the program sets it up at its start:
// its skins registered, its application skin worn and its dialogs placed on
// the screen by its own rule. Everything is put back afterwards.
class ProgramLook {
 public:
  ProgramLook() {
    register_program_skins();
    applied_ = apply_application_skin(*qApp);
    install_dialog_placement(*qApp);
  }
  ~ProgramLook() {
    remove_dialog_placement(*qApp);
    unregister_program_skins();
  }
  ProgramLook(const ProgramLook&) = delete;
  ProgramLook& operator=(const ProgramLook&) = delete;

  bool applied() const { return applied_; }

 private:
  ApplicationLookGuard look_;
  bool applied_ = false;
};

}  // namespace test_support
