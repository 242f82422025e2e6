#pragma once
#include <QWidget>
#include <functional>
#include <memory>

#include "data/bind_to_kb.h"
#include "users/prompts.h"
#include "users/ui/qt_prompts.h"

namespace users {

// What the users and logins dialogs take from the program around them.
struct DialogEnv {
  // The boxes and questions; none: message boxes over the dialog itself.
  Prompts* prompts = nullptr;
  // The program's dialog font, applied when a dialog is created.
  std::function<void(QWidget*)> standardize_font;
  // The toast, for a failed store query.
  quote::Notifier notify;
};

// The prompts a dialog uses: the environment's, or boxes over the dialog
// kept in `own`.
inline Prompts& prompts_for(const DialogEnv& env, QWidget* dialog, std::unique_ptr<QtPrompts>& own) {
  if (env.prompts) return *env.prompts;
  if (!own) own = std::make_unique<QtPrompts>(dialog);
  return *own;
}

}  // namespace users
