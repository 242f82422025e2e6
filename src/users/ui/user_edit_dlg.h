#pragma once
#include <QDialog>
#include <memory>

#include "users/ui/dialog_env.h"
#include "users/user_edit.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace store {
class Store;
}

namespace users {

// The user dialog "Użytkownik": display name, login, password and status of
// one program user, new or edited.
class Tuser_edit_dlg : public QDialog {
  Q_OBJECT
 public:
  // `edit` false with `id` -1 adds a user. `users_list` is the open users
  // list the names are checked against (none: only the blank-login test).
  Tuser_edit_dlg(store::Store* db_dane, bool edit, qint64 id, const MemTable* users_list, DialogEnv env,
                 QWidget* parent = nullptr);
  ~Tuser_edit_dlg() override;

  // False until the user was stored by OK.
  bool ok() const { return ok_; }
  const UserEdit& logic() const { return logic_; }
  // The texts and status as they stand in the dialog.
  UserForm form() const;

  QLineEdit* cx_displayname = nullptr;
  QLineEdit* cx_logonname = nullptr;
  QLineEdit* cx_pass = nullptr;
  QToolButton* btn_view = nullptr;
  QComboBox* cx_grupa = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

  void BitBtn1Click();
  void btn_viewClick(bool down);

 private:
  void FormCreate();

  DialogEnv env_;
  std::unique_ptr<QtPrompts> own_prompts_;
  UserEdit logic_;
  bool ok_ = false;
};

}  // namespace users
