/*
 * Counts the sign-in attempts and builds the failure message for each one.
 */
#include "app/signin/sign_in_flow.h"

#include "data/text_routines.h"

QString effective_login(const QString& typed) {
  if (trim_spaces(typed).isEmpty()) return QStringLiteral("Admin");
  return typed;
}

QString sign_in_failure_text(int attempt) {
  return QStringLiteral("Login lub hasło niepoprawne (") + QString::number(attempt) +
         QStringLiteral("/3)!");
}

bool SignInFlow::run(LoginAnswer answer) const {
  int attempt = 1;
  for (;;) {
    if (authenticate(answer.user, answer.pass)) return true;
    warn(sign_in_failure_text(attempt));
    ++attempt;
    // Each failure is warned with its number first; after the third warning, attempt becomes 4 and
    // no retry dialog is shown.
    if (attempt == 4) return false;
    std::optional<LoginAnswer> next = ask_again(answer.user);
    if (!next) return false;
    answer = *next;
  }
}
