#pragma once
#include <QString>
#include <QtGlobal>

namespace store {

// A program user as the sign-in session exposes it (a row of the table AuthUser).
struct SignedInUser {
  qint64 ID = 0;
  QString LogonName;
  QString DisplayName;
  QString PasswordHashHexa;
  qint64 GroupRights = 0;  // the ID of the user's AuthGroup row; 1 is the administrators

  bool is_admin() const { return GroupRights == 1; }
  bool operator==(const SignedInUser&) const = default;
};

}  // namespace store
