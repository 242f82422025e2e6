#pragma once
#include <QString>
#include <functional>
#include <optional>

// The three-attempt sign-in of the program entry, kept apart from dialogs and
// stores so that its counting and its messages can be tested alone.

// What a confirmed login dialog gives back.
struct LoginAnswer {
  QString user;
  QString pass;
};

// The login as the sign-in uses it: the text as typed, but a login that is
// blank once U+0020 is trimmed becomes "Admin". A login with blanks around it
// is kept as typed.
QString effective_login(const QString& typed);

// "Login lub hasło niepoprawne (" + attempt + "/3)!"
QString sign_in_failure_text(int attempt);

class SignInFlow {
 public:
  // Shows a retry login dialog with the login pre-filled and the password
  // empty; nullopt when the user cancels it.
  std::function<std::optional<LoginAnswer>(const QString& prefilled_login)> ask_again;
  // Signs in against the program's users; true when a session is opened.
  std::function<bool(const QString& login, const QString& password)> authenticate;
  // Shows a modal warning.
  std::function<void(const QString& text)> warn;

  // Runs at most three attempts, starting from the answer of the first dialog.
  // True when a sign-in succeeded; false after the third failure or a
  // cancelled retry.
  bool run(LoginAnswer first) const;
};
