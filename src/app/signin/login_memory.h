#pragma once
#include <QString>

// The last login remembered in "opcje.ini", section "Login".
struct LoginMemory {
  bool save = false;
  QString user;  // only filled when `save` is set
};

inline constexpr const char* kLoginIniFileName = "opcje.ini";

// A missing or unreadable file gives `save` false and an empty login.
LoginMemory read_login_memory(const QString& ini_path);

// Writes "save" and, when `save` is set, the login as typed (else the empty
// text); every other key of the file is kept. False when the file cannot be written.
bool write_login_memory(const QString& ini_path, bool save, const QString& typed_login);
