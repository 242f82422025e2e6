#pragma once
#include <QString>
#include <optional>

namespace users {

// The modal messages and questions the users and logins dialogs put to the
// agent. The dialogs get them through here, so that their flows run in tests
// without boxes on the screen.
class Prompts {
 public:
  virtual ~Prompts() = default;
  // A warning with an OK button.
  virtual void warning(const QString& text) = 0;
  // A Yes/No question; true for Yes.
  virtual bool ask(const QString& text) = 0;
  // A one-line masked entry, empty at start; nullopt when cancelled.
  virtual std::optional<QString> ask_password(const QString& caption, const QString& prompt) = 0;
};

}  // namespace users
