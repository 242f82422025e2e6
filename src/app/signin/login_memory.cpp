#include "app/signin/login_memory.h"

#include "platform/ini_file.h"

namespace {
const QString kSection = QStringLiteral("Login");
}

LoginMemory read_login_memory(const QString& ini_path) {
  platform::IniFile ini(ini_path);
  LoginMemory memory;
  memory.save = ini.read_bool(kSection, QStringLiteral("save"), false);
  if (memory.save) memory.user = ini.read_string(kSection, QStringLiteral("user"), QString());
  return memory;
}

bool write_login_memory(const QString& ini_path, bool save, const QString& typed_login) {
  platform::IniFile ini(ini_path);
  ini.write_bool(kSection, QStringLiteral("save"), save);
  // A login with a line break cannot be kept in the file; it is simply not remembered.
  if (!ini.write_string(kSection, QStringLiteral("user"), save ? typed_login : QString()))
    ini.write_string(kSection, QStringLiteral("user"), QString());
  return ini.save();
}
