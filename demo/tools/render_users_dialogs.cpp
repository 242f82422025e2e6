// Renders the users list and the portal-logins dialog (passwords hidden and
// shown) to PNG files over demo stores in a temporary folder, in the
// program's skin and dialog font, so that their look can be checked without
// signing in:
//   xvfb-run velmaro_render_users_dialogs [output folder]
// Writes users.png, user_edit.png, logins_hidden.png and logins_shown.png
// (into /tmp unless told).
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>

#include "app/font_standardisation.h"
#include "app/skins.h"
#include "data/memtable/memtable.h"
#include "data/store/auth.h"
#include "data/store/record.h"
#include "data/store/record_types.h"
#include "data/store/store_set.h"
#include "users/ui/opc_dlg.h"
#include "users/ui/user_edit_dlg.h"
#include "users/ui/users_dlg.h"
#include "render_support.h"

namespace {

// The one administrator password: its hash goes into the store keys, it signs in below, and
// DemoPrompts gives it whenever a dialog asks for a password, so those questions are answered as
// the signed-in administrator.
const QString kAdminPassword = QStringLiteral("admin");

// Answers the administrator's password question by itself.
struct DemoPrompts : users::Prompts {
  // Warnings go to stderr rather than a message box, so nothing waits for a click.
  void warning(const QString& text) override { std::fprintf(stderr, "warning: %s\n", qPrintable(text)); }
  // Every yes/no question is answered no.
  bool ask(const QString&) override { return false; }
  std::optional<QString> ask_password(const QString&, const QString&) override { return kAdminPassword; }
};

// Adds a user whose password is "demo", in the group whose Ident equals `group`. A group that is
// not found leaves GroupRights at 0. Returns true when the store's add gives a positive value.
bool add_user(store::Store& db, const QString& login, const QString& name, const QString& group) {
  const std::optional<QVariant> group_id =
      db.one_field_value(store::AuthGroup(), u"ID", QStringLiteral("Ident=?"), {group});
  store::Record u(store::AuthUser());
  u.set_text(u"LogonName", login);
  u.set_text(u"DisplayName", name);
  u.set_text(u"PasswordHashHexa", store::password_hash(QStringLiteral("demo")));
  u.set_integer(u"GroupRights", group_id ? group_id->toLongLong() : 0);
  return db.add(u) > 0;
}

// Adds one portal login for the insurer `idtu`; the ids used below are ones in the ttu table.
bool add_login(store::Store& db, qint64 idtu, const QString& user, const QString& pass) {
  store::Record rec(store::Pass());
  rec.set_integer(u"idtu", idtu);
  rec.set_text(u"User", user);
  rec.set_text(u"Pass", pass);
  return db.add(rec) > 0;
}

}  // namespace

int main(int argc, char** argv) {
  draw_offscreen_without_display();
  QApplication app(argc, argv);
  register_program_skins();
  apply_application_skin(app);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp"));

  // The stores live in a folder that is removed when `dir` goes out of scope at the end of main.
  QTemporaryDir dir;
  store::StoreKeys keys;
  keys.quote_store_key = QStringLiteral("demo-quote-key");
  keys.logins_store_key = QStringLiteral("demo-logins-key");
  keys.admin_password_hash = store::password_hash(kAdminPassword);
  store::StoreSet stores(dir.path(), keys, [](const QString& t) { std::fprintf(stderr, "%s\n", qPrintable(t)); });
  // Both the data store and the login store must be ready before signing in; otherwise the tool
  // exits with 1 and draws nothing.
  if (!stores.open_dane() || !stores.start_login()) return 1;
  store::Store& dane = *stores.Db_dane;
  if (!store::sign_in(dane, QStringLiteral("Admin"), kAdminPassword)) return 1;
  // The signed-in user's display name is set so that the users list shows a name for that row.
  dane.update_field(store::AuthUser(), dane.session_user()->ID, u"DisplayName", QStringLiteral("Administrator"));
  if (!add_user(dane, QStringLiteral("j.kowalska"), QStringLiteral("Kowalska Joanna"), QStringLiteral("User")))
    return 1;

  // An in-memory insurer table with id and nazwa columns, handed to the logins dialog. The logins
  // below use ids 1, 3 and 6, so three of the six insurers have a login.
  MemTable ttu;
  ttu.set_columns({{QStringLiteral("id"), memtable::ColumnType::Integer, 0}, memtable::text_column("nazwa")});
  ttu.open();
  const std::pair<int, const char*> insurers[] = {{1, "Allianz"},   {2, "Balcia"}, {3, "Compensa"},
                                                  {4, "InterRisk"}, {5, "Link4"},  {6, "Warta"}};
  for (const auto& [id, nazwa] : insurers) {
    const int r = ttu.append_row();
    ttu.set_value(r, u"id", id);
    ttu.set_value(r, u"nazwa", QString::fromUtf8(nazwa));
  }
  add_login(*stores.Db_login, 1, QStringLiteral("agent.allianz"), QStringLiteral("Zima2024!"));
  add_login(*stores.Db_login, 3, QStringLiteral("AG-40211"), QStringLiteral("ko$mos-łódź"));
  // A 150-character password, which the logins_shown picture has to draw.
  add_login(*stores.Db_login, 6, QStringLiteral("kowalska.warta"), QString(150, u'w'));

  DemoPrompts prompts;
  users::DialogEnv env;
  env.prompts = &prompts;
  // Set before dialog_font_rule() is taken for the dialogs.
  set_font_height_adjustment(3);  // as the main window sets it
  env.standardize_font = dialog_font_rule();

  bool ok = true;
  {
    users::Tusers_dlg dialog(&dane, env);
    ok &= save_picture(dialog, out.filePath(QStringLiteral("users.png")));
    // The edit dialog opens on the user the list has selected and shares the list's user table.
    users::Tuser_edit_dlg edit(&dane, true, dialog.list().current_id(), &dialog.list().tuser, env);
    ok &= save_picture(edit, out.filePath(QStringLiteral("user_edit.png")));
  }
  {
    users::Topc_dlg dialog(stores.Db_login.get(), &dane, ttu, env);
    ok &= save_picture(dialog, out.filePath(QStringLiteral("logins_hidden.png")));
    // The click must leave the passwords shown; if it does not, ok becomes false and the exit
    // status is 1 even though the picture is still saved.
    dialog.btn_pass->click();
    ok &= dialog.passwords_shown();
    ok &= save_picture(dialog, out.filePath(QStringLiteral("logins_shown.png")));
  }
  // Exit status 0 only when every picture was written and the passwords were shown.
  return ok ? 0 : 1;
}
