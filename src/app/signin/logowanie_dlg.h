#pragma once
#include <QDialog>

class QLineEdit;
class QCheckBox;
class QLabel;
class QPushButton;

// The login dialog "Logowanie". It remembers the last login in "opcje.ini"
// when that file asks for it; the remember flag is not shown to the user.
class Tlogowanie_dlg : public QDialog {
  Q_OBJECT
 public:
  explicit Tlogowanie_dlg(const QString& ini_path, QWidget* parent = nullptr);

  // False until the dialog ends with OK.
  bool ok = false;
  // Filled on OK: the effective login ("Admin" for a blank one) and the password.
  QString login_user;
  QString login_pass;

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* cx_user = nullptr;
  QLineEdit* cx_pass = nullptr;
  QCheckBox* save = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 private:
  void FormCreate();
  void BitBtn1Click();

  QString ini_path_;
};
