#pragma once
#include <QDialog>
#include <memory>

#include "users/portal_logins.h"
#include "users/ui/dialog_env.h"

class QPushButton;
class QTableView;
class QToolButton;
class MemTableModel;
namespace store {
class Store;
}

namespace users {

class PasswordDelegate;

// The portal-logins dialog "Ustawienia": the agent's login and password to
// every insurer portal of the insurer list. The passwords show as "*" until
// the signed-in administrator types his own program password again.
class Topc_dlg : public QDialog {
  Q_OBJECT
 public:
  // `db_login` is the open logins store, `db_dane` the quote store with the
  // sign-in session, `ttu` the insurer list.
  Topc_dlg(store::Store* db_login, store::Store* db_dane, const MemTable& ttu, DialogEnv env,
           QWidget* parent = nullptr);
  ~Topc_dlg() override;

  // False until OK stored the logins.
  bool ok() const { return logins_.ok; }
  PortalLogins& logins() { return logins_; }
  bool passwords_shown() const;

  QTableView* v = nullptr;
  PasswordDelegate* col_pass = nullptr;
  QToolButton* btn_pass = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

  void BitBtn1Click();
  void btn_passClick(bool down);

 private:
  void FormCreate(const MemTable& ttu);

  store::Store* db_dane_;
  DialogEnv env_;
  // The dialog font's scale: designed column widths grow with it.
  double font_scale_ = 1.0;
  std::unique_ptr<QtPrompts> own_prompts_;
  PortalLogins logins_;
  MemTableModel* model_ = nullptr;
};

}  // namespace users
