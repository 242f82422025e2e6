/*
 * Holds the account logic of a store with user authentication. password_hash turns a password into
 * an unsalted SHA-256 hex hash, and sign_in compares it with hashes_match against every AuthUser
 * row that has the given login, putting the matching user into the store's session. Group rights
 * are comma lists normalised by the rights helpers, which set_group_rights uses when a group-1
 * user is signed in. The seeding functions fill freshly created AuthGroup and AuthUser tables,
 * groups first, because each user looks up its group's ID by Ident.
 */
#include "data/store/auth.h"

#include <QCryptographicHash>
#include <QStringList>

#include "data/store/store.h"

namespace store {

QString password_hash(const QString& password) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  // The fixed prefix is hashed before the password; changing it would make every stored hash
  // unmatchable.
  hash.addData(QByteArrayView("kemo"));
  hash.addData(password.toUtf8());
  // toHex gives lower-case digits, so the 32 hash bytes become 64 characters.
  return QString::fromLatin1(hash.result().toHex());
}

bool hashes_match(const QString& a, const QString& b) {
  if (a.size() != 64 || b.size() != 64) return false;
  unsigned diff = 0;
  bool hex = true;
  // All 64 positions are visited even after a difference, and the differences are OR-ed together,
  // so the loop takes the same steps wherever the hashes differ.
  for (int i = 0; i < 64; ++i) {
    const char16_t ca = a[i].toLower().unicode();
    const char16_t cb = b[i].toLower().unicode();
    // Only the first string is checked for hex digits; any mismatch in the second already shows up
    // in diff. kUnusablePasswordHash already fails the length test above.
    hex &= (ca >= u'0' && ca <= u'9') || (ca >= u'a' && ca <= u'f');
    diff |= static_cast<unsigned>(ca ^ cb);
  }
  return hex && diff == 0;
}

SignedInUser signed_in_user_from_record(const Record& rec) {
  SignedInUser u;
  u.ID = rec.id();
  u.LogonName = rec.text(u"LogonName");
  u.DisplayName = rec.text(u"DisplayName");
  u.PasswordHashHexa = rec.text(u"PasswordHashHexa");
  u.GroupRights = rec.integer(u"GroupRights");
  return u;
}

bool signs_in_nobody(const QString& hash) {
  // Computed on the first call and kept for the rest of the run.
  static const QString default_hash = password_hash(QString::fromLatin1(kOrmDefaultPassword));
  return hashes_match(hash, default_hash);
}

bool sign_in(Store& store, const QString& login, const QString& password) {
  // The session is cleared first, so any failed or refused attempt leaves no one signed in.
  store.set_session_user(std::nullopt);
  // Without user authentication no account can sign in.
  if (!store.user_authentication()) return false;
  const QString hash = password_hash(password);
  // LogonName compares without letter case (its collation), so "admin" finds
  // "Admin". Should two logins differ only by case, the password decides.
  for (const Record& rec : store.retrieve_list(AuthUser(), QStringLiteral("LogonName=?"), {login})) {
    const QString stored = rec.text(u"PasswordHashHexa");
    // A store made by another program keeps its built-in accounts with the
    // password every copy of it shares: such an account opens nothing.
    if (signs_in_nobody(stored)) continue;
    if (hashes_match(stored, hash)) {
      store.set_session_user(signed_in_user_from_record(rec));
      return true;
    }
  }
  return false;
}

// ---- rights text

namespace rights {
namespace {

const QStringList& canonical_order() {
  static const QStringList order{kRead, kWrite, kUsers, kSql, kOwnPassword};
  return order;
}

QStringList parse(const QString& rights) {
  QStringList out;
  // Blanks around names and empty parts are dropped, names are lower-cased and duplicates are kept
  // once, so " Read, ,WRITE,read" parses to read,write.
  for (QStringView part : QStringView(rights).split(u',')) {
    const QString name = part.trimmed().toString().toLower();
    if (!name.isEmpty() && !out.contains(name)) out << name;
  }
  return out;
}

QString format(const QStringList& names) {
  QStringList out;
  // Known names come first in canonical order, then the others in their parsed order: "sql,x,read"
  // formats as "read,sql,x".
  for (const QString& known : canonical_order())
    if (names.contains(known)) out << known;
  for (const QString& name : names)
    if (!canonical_order().contains(name)) out << name;
  return out.join(u',');
}

}  // namespace

bool has(const QString& rights, const QString& right) { return parse(rights).contains(right.toLower()); }

QString with(const QString& rights, const QString& right) {
  QStringList names = parse(rights);
  const QString name = right.toLower();
  if (!names.contains(name)) names << name;
  return format(names);
}

}  // namespace rights

bool set_group_rights(Store& db_dane) {
  const std::optional<SignedInUser>& user = db_dane.session_user();
  // With no session or a user outside group 1, the groups stay untouched and the call counts as a
  // success.
  if (!user || user->GroupRights != 1) return true;
  bool ok = true;
  for (Record& group : db_dane.retrieve_list(AuthGroup(), QString())) {
    group.set_integer(u"SessionTimeout", kAdminSessionTimeout);
    // with() keeps the existing rights and adds own-password only once, so a repeated run writes
    // the same text.
    group.set_text(u"AccessRights", rights::with(group.text(u"AccessRights"), QString::fromLatin1(rights::kOwnPassword)));
    // Every group is updated even after a failure; ok ends false if any update failed.
    ok &= db_dane.update(group);
  }
  return ok;
}

// ---- built-in rows

namespace {

struct BuiltInGroup {
  const char* ident;
  int session_timeout;
  const char* access_rights;
};

// "Admin" is created first so that it gets ID 1: the program takes group 1
// for the administrators.
constexpr BuiltInGroup kBuiltInGroups[] = {
    {"Admin", 10, "read,write,users,sql"},
    {"Supervisor", 60, "read,write,sql"},
    {"User", 60, "read,write,sql"},
    {"Guest", 60, "read"},
};

}  // namespace

bool seed_auth_groups(Store& store) {
  // The first failed add stops the loop and returns false; groups that were already added remain.
  for (const BuiltInGroup& g : kBuiltInGroups) {
    Record rec(AuthGroup());
    rec.set_text(u"Ident", QString::fromLatin1(g.ident));
    rec.set_integer(u"SessionTimeout", g.session_timeout);
    rec.set_text(u"AccessRights", QString::fromLatin1(g.access_rights));
    if (store.add(rec) == 0) return false;
  }
  return true;
}

bool seed_auth_users(Store& store, const QString& admin_password_hash) {
  // An empty admin hash stores the locked placeholder, so no password opens Admin until one is
  // set.
  const QString admin_hash = admin_password_hash.isEmpty() ? QString::fromLatin1(kUnusablePasswordHash)
                                                           : admin_password_hash;
  struct BuiltInUser {
    const char* logon;
    const char* group;
    QString hash;
  };
  // "Supervisor" and "User" only have to exist (the users list removes them
  // later); no password opens them.
  const BuiltInUser users[] = {
      {"Admin", "Admin", admin_hash},
      {"Supervisor", "Supervisor", QString::fromLatin1(kUnusablePasswordHash)},
      {"User", "User", QString::fromLatin1(kUnusablePasswordHash)},
  };
  for (const BuiltInUser& u : users) {
    // The group's ID is looked up by Ident, so seed_auth_groups must have run; when no group
    // matches, GroupRights is 0.
    const std::optional<QVariant> group =
        store.one_field_value(AuthGroup(), u"ID", QStringLiteral("Ident=?"), {QString::fromLatin1(u.group)});
    Record rec(AuthUser());
    rec.set_text(u"LogonName", QString::fromLatin1(u.logon));
    rec.set_text(u"DisplayName", QString::fromLatin1(u.logon));
    rec.set_text(u"PasswordHashHexa", u.hash);
    rec.set_integer(u"GroupRights", group ? group->toLongLong() : 0);
    if (store.add(rec) == 0) return false;
  }
  return true;
}

}  // namespace store
