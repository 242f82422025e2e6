#pragma once
#include <QDialog>
#include <memory>

#include "users/ui/dialog_env.h"
#include "users/users_list.h"

class QTableView;
class QToolButton;
class QPushButton;
class MemTableModel;
namespace store {
class Store;
}

namespace users {

// The users list "Użytkownicy programu": the program's users with their
// status, and buttons to add, edit and delete them. Only administrators get
// here (the main window checks).
class Tusers_dlg : public QDialog {
  Q_OBJECT
 public:
  Tusers_dlg(store::Store* db_dane, DialogEnv env, QWidget* parent = nullptr);
  ~Tusers_dlg() override;

  // False at creation; true after a deletion or a user dialog ended with OK.
  bool ok() const { return list_.ok; }
  UsersList& list() { return list_; }

  QTableView* view_usr = nullptr;
  QToolButton* sb_scan_dod = nullptr;
  QToolButton* sb_scan_edit = nullptr;
  QToolButton* sb_scan_del = nullptr;
  QPushButton* BitBtn2 = nullptr;

  void sb_scan_dodClick();
  void sb_scan_editClick();
  void sb_scan_delClick();

 private:
  void FormCreate();
  // Shows the list again after a load: the current row selected, or the
  // refusal and no editing buttons when the list could not be read.
  void after_load(bool open);
  void select_current();
  void open_user_dialog(bool edit, qint64 id);

  store::Store* db_;
  DialogEnv env_;
  // The dialog font's scale: designed column widths grow with it.
  double font_scale_ = 1.0;
  std::unique_ptr<QtPrompts> own_prompts_;
  UsersList list_;
  MemTableModel* model_ = nullptr;
};

}  // namespace users
