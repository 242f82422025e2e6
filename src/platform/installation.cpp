/*
 * Reads, checks and keeps this run's installation settings. load_installation first checks the
 * file on disk and turns the first problem found into a Polish message for the agent. Only then
 * does it read the "Instalacja" section through IniFile, keep every key lower-cased, require eight
 * keys, require four of them to be non-empty and the password hash to be well formed, and copy the
 * named fields with length caps. The caller hands the result to set_installation, and
 * installation() then returns that one stored copy, which is empty until set.
 */
#include "platform/installation.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ini_file.h"

namespace platform {
namespace {

Installation& current() {
  static Installation inst;
  return inst;
}

enum class FileProblem { None, Missing, Folder, NotRegular, OtherOwner, OpenToOthers, Unreadable };

// Only the owner may read a file that holds store keys, and the program
// reads only a regular file (a pipe in its place would hang the start).
FileProblem installation_file_problem(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  // A name that does not exist is Missing; any other failure of stat, such as a folder on the path
  // that cannot be searched, is Unreadable.
  if (::stat(name.constData(), &st) != 0) return errno == ENOENT ? FileProblem::Missing : FileProblem::Unreadable;
  if (S_ISDIR(st.st_mode)) return FileProblem::Folder;
  if (!S_ISREG(st.st_mode)) return FileProblem::NotRegular;
  if (st.st_uid != ::geteuid()) return FileProblem::OtherOwner;
  // Any group or other bit counts, even execute: mode 0640 or 0601 fails, while 0600 and 0400
  // pass.
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) return FileProblem::OpenToOthers;
  // Reached only by a regular file of this user with owner-only bits, so mode 0200 passes every
  // earlier test and fails here.
  if (::access(name.constData(), R_OK) != 0) return FileProblem::Unreadable;
  return FileProblem::None;
}

QString problem_text(FileProblem problem, const QString& path) {
  const QString end = QStringLiteral(" Program nie może zostać uruchomiony.");
  switch (problem) {
    case FileProblem::None:
      return {};
    case FileProblem::Missing:
      return QStringLiteral("Brak pliku instalacji \"%1\".").arg(path) + end;
    case FileProblem::Folder:
      return QStringLiteral("W miejscu pliku instalacji \"%1\" jest katalog.").arg(path) + end;
    case FileProblem::NotRegular:
      return QStringLiteral("Plik instalacji \"%1\" nie jest zwykłym plikiem.").arg(path) + end;
    case FileProblem::OtherOwner:
      return QStringLiteral("Plik instalacji \"%1\" należy do innego użytkownika. Program musi być "
                            "uruchomiony przez właściciela tego pliku.")
          .arg(path);
    case FileProblem::OpenToOthers:
      return QStringLiteral("Plik instalacji \"%1\" może być odczytany przez innych użytkowników "
                            "niż jego właściciel. Ustaw jego uprawnienia na 600 (chmod 600).")
          .arg(path);
    case FileProblem::Unreadable:
      return QStringLiteral("Nie można odczytać pliku instalacji \"%1\".").arg(path) + end;
  }
  return {};
}

}  // namespace

// Exactly 64 characters, hex letters in either case: 63 characters or one "g" fails.
bool is_password_hash(const QString& text) {
  if (text.size() != 64) return false;
  for (QChar c : text) {
    const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    if (!hex) return false;
  }
  return true;
}

// The key is lower-cased because values keeps lower-cased keys, so value("Quote_Store_Key") finds
// "quote_store_key"; an absent key gives def.
QString Installation::value(const QString& key, const QString& def) const {
  return values.value(key.toLower(), def);
}

std::optional<Installation> load_installation(const QString& path, QString* error) {
  // error may be null; then the failure is only the nullopt result.
  auto fail = [&](const QString& text) -> std::optional<Installation> {
    if (error) *error = text;
    return std::nullopt;
  };
  // The file is checked before IniFile opens it, since IniFile would read a missing or unopenable
  // file as empty.
  const FileProblem problem = installation_file_problem(path);
  if (problem != FileProblem::None) return fail(problem_text(problem, path));
  IniFile ini(path);
  Installation inst;
  for (const QString& key : ini.keys(kInstallationSection))
    inst.values.insert(key.toLower(), ini.read_string(kInstallationSection, key, {}));

  // has_key matches names case-insensitively; a key present with an empty value passes this loop.
  const char* required[] = {"quote_store_key", "options_store_key", "logins_store_key",
                            "admin_password_hash", "customer_number",
                            "agency_line1", "agency_line2", "agency_line3"};
  for (const char* key : required) {
    if (!ini.has_key(kInstallationSection, key))
      return fail(QStringLiteral("W pliku instalacji \"%1\" brakuje wartości \"%2\". "
                                 "Program nie może zostać uruchomiony.")
                      .arg(path, QString::fromLatin1(key)));
  }
  // The encrypted stores and the portal logins are never kept in the clear.
  const char* must_not_be_empty[] = {"quote_store_key", "options_store_key", "logins_store_key",
                                     "admin_password_hash"};
  for (const char* key : must_not_be_empty) {
    // IniFile trims values, so a value of blanks only is empty here.
    if (ini.read_string(kInstallationSection, key, {}).isEmpty())
      return fail(QStringLiteral("W pliku instalacji \"%1\" wartość \"%2\" jest pusta. "
                                 "Program nie może zostać uruchomiony.")
                      .arg(path, QString::fromLatin1(key)));
  }
  // The first administrator signs in with this hash only when it is one: a
  // malformed value would be stored in a new users store for good.
  if (!is_password_hash(inst.value("admin_password_hash")))
    return fail(QStringLiteral("W pliku instalacji \"%1\" wartość \"admin_password_hash\" nie jest skrótem hasła "
                               "(64 cyfry szesnastkowe). Program nie może zostać uruchomiony.")
                    .arg(path));
  inst.quote_store_key = inst.value("quote_store_key");
  inst.options_store_key = inst.value("options_store_key");
  inst.logins_store_key = inst.value("logins_store_key");
  inst.admin_password_hash = inst.value("admin_password_hash");
  // Longer values are cut: an 11-character number keeps its first 10.
  inst.customer_number = inst.value("customer_number").left(10);
  for (int i = 0; i < 3; ++i)
    inst.agency_lines[i] = inst.value(QStringLiteral("agency_line%1").arg(i + 1)).left(200);
  return inst;
}

// A function-local static, made on first use and shared by every caller.
const Installation& installation() { return current(); }

// Replaces the stored copy in place, so references already taken from installation() see the new
// values.
void set_installation(const Installation& inst) { current() = inst; }

}  // namespace platform
