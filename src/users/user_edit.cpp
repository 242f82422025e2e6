/*
 * Holds the user dialog's logic apart from its window: reading the edited user into a form,
 * checking an OK press and writing the AuthUser record. The dialog calls wczytaj_dane when it
 * opens and BitBtn1Click on OK. BitBtn1Click runs every check before it calls zapisz_dane, which
 * alone writes. The shared state is the store, the edit flag, the user's id (set after an add) and
 * the list the names are checked against.
 */
#include "users/user_edit.h"

#include <optional>

#include "data/memtable/memtable.h"
#include "data/store/auth.h"
#include "data/store/record.h"
#include "data/store/record_types.h"
#include "data/store/store.h"
#include "users/admin_rights.h"
#include "users/prompts.h"
#include "users/user_checks.h"
#include "users/user_texts.h"

namespace users {

UserEdit::UserEdit(store::Store* db_dane, bool edit, qint64 id, const MemTable* users_list, quote::Notifier notify)
    : db_(db_dane), edit_(edit), id_(id), users_list_(users_list), notify_(std::move(notify)) {}

UserForm UserEdit::wczytaj_dane() const {
  UserForm form;
  form.status = kStatusUser;
  // A new user, a missing store or a record that is gone all give the empty form with the status
  // user.
  if (!edit_ || !db_) return form;
  const std::optional<store::Record> user = db_->retrieve(store::AuthUser(), id_);
  if (!user) return form;
  form.displayname = user->text(u"DisplayName");
  form.logonname = user->text(u"LogonName");
  const std::optional<store::Record> group = db_->retrieve(store::AuthGroup(), user->integer(u"GroupRights"));
  // A user whose group is missing, or is not "Admin", opens as user.
  form.status = group && group->text(u"Ident") == QLatin1String(kAdminGroup) ? kStatusAdministrator : kStatusUser;
  return form;
}

bool UserEdit::check_admin_remains(int status) const {
  // Only demoting an edited user needs this check; adding a user, or choosing administrator,
  // passes.
  if (!edit_ || status != kStatusUser) return true;
  MemTable others;
  quote::bind_to_kb({&store::AuthUser()}, others,
                    QStringLiteral("select id from AuthUser where (id<>?) and (grouprights=?)"),
                    {QVariant::fromValue(id_), QVariant::fromValue(kAdminGroupId)}, db_, notify_);
  // A failed query leaves the table closed, which counts as no other administrator, so the change
  // is refused.
  return others.is_open() && others.row_count() > 0;
}

bool UserEdit::admin_password_missing(const UserForm& form) const {
  if (form.status != kStatusAdministrator || !form.password.isEmpty()) return false;
  // A new administrator with no typed password always fails.
  if (!edit_) return true;
  // An edit keeps the stored password: it must not be the empty one.
  const std::optional<store::Record> user = db_ ? db_->retrieve(store::AuthUser(), id_) : std::nullopt;
  return user && store::hashes_match(user->text(u"PasswordHashHexa"), store::password_hash(QString()));
}

bool UserEdit::BitBtn1Click(const UserForm& form, Prompts& prompts) {
  if (!check_admin_remains(form.status)) {
    prompts.warning(QString::fromUtf8(kAdminRemainsText));
    return false;
  }
  // Without the list the rows are empty, so only the blank-login test can fail.
  const std::vector<UserRow> rows = users_list_ ? user_rows(*users_list_) : std::vector<UserRow>{};
  switch (check_unique_user(rows, edit_ ? id_ : -1, form.logonname, form.displayname)) {
    case kLoginUsed:
      prompts.warning(login_used_text(form.logonname));
      return false;
    case kNameUsed:
      prompts.warning(name_used_text(form.displayname));
      return false;
    case kUnique:
      break;
  }
  // The duplicate check runs first, so "jan " beside "jan" is told as a trailing space, since the
  // two texts differ.
  if (form.logonname.endsWith(u' ')) {
    prompts.warning(QString::fromUtf8(kTrailingSpaceText));
    return false;
  }
  if (form.logonname.startsWith(u' ')) {
    prompts.warning(QString::fromUtf8(kLeadingSpaceText));
    return false;
  }
  if (admin_password_missing(form)) {
    prompts.warning(QString::fromUtf8(kEmptyAdminPasswordText));
    return false;
  }
  // A typed password whose hash signs in nobody is refused before it can be stored.
  if (!form.password.isEmpty() && store::signs_in_nobody(store::password_hash(form.password))) {
    prompts.warning(QString::fromUtf8(kRefusedPasswordText));
    return false;
  }
  // Only a typed administrator password is asked for again; a cancelled repeat returns false with
  // no message.
  if (!form.password.isEmpty() && form.status == kStatusAdministrator) {
    const std::optional<QString> again =
        prompts.ask_password(QString::fromUtf8(kRepeatPasswordCaption), QString::fromUtf8(kRepeatPasswordPrompt));
    if (!again) return false;
    if (!store::hashes_match(store::password_hash(*again), store::password_hash(form.password))) {
      prompts.warning(QString::fromUtf8(kPasswordsDifferText));
      return false;
    }
  }
  QString failure;
  if (!zapisz_dane(form, &failure)) {
    prompts.warning(failure);
    return false;
  }
  return true;
}

bool UserEdit::zapisz_dane(const UserForm& form, QString* failure) {
  auto fail = [&](const QString& text) {
    if (failure) *failure = text;
    return false;
  };
  const QString save_failed = QString::fromUtf8(kSaveFailedText);
  if (!db_) return fail(save_failed);
  // The group's ID is looked up by its Ident, "Admin" or "User".
  const QString group_name = QString::fromLatin1(form.status == kStatusAdministrator ? kAdminGroup : kUserGroup);
  const std::optional<QVariant> group =
      db_->one_field_value(store::AuthGroup(), u"ID", QStringLiteral("Ident=?"), {group_name});
  // Without its group the user would be stored with no status at all.
  if (!group) return fail(save_failed);

  std::optional<store::Record> user;
  // An edit starts from the stored record; an add starts from a fresh AuthUser record.
  if (edit_) {
    user = db_->retrieve(store::AuthUser(), id_);
    if (!user) return fail(save_failed);
  } else {
    user.emplace(store::AuthUser());
  }
  user->set_text(u"DisplayName", form.displayname);
  user->set_text(u"LogonName", form.logonname);
  user->set_integer(u"GroupRights", group->toLongLong());
  // An edit with no typed password keeps the stored hash; a new user always gets one, even for an
  // empty password.
  if (!edit_ || !form.password.isEmpty()) user->set_text(u"PasswordHashHexa", store::password_hash(form.password));

  const bool stored = edit_ ? db_->update(*user) : db_->add(*user) > 0;
  if (!stored) {
    // The store keeps logins unique (without letter case); a login taken
    // since the list was read is refused there.
    if (db_->last_error().contains(QLatin1String("UNIQUE constraint failed")))
      return fail(login_used_text(form.logonname));
    return fail(save_failed);
  }
  // The new record's id is kept, so id() reports the added user.
  if (!edit_) id_ = user->id();
  return true;
}

}  // namespace users
