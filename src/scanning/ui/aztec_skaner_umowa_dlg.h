#pragma once
#include <QDate>
#include <QDialog>
#include <QUrl>
#include <functional>
#include <memory>

#include "scanning/scanner_sign_up.h"

class Options;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace scanning {
class ScannerAgreementServer;
}

// "Warunki korzystania z aplikacji Lumetra": the agency accepts the scanner
// service's terms and the data-processing agreement and names the e-mail
// address of its personal-data controller. The work is the sign-up's; this
// class shows it. It keeps its designed font.
class Taztec_skaner_umowa_dlg : public QDialog {
  Q_OBJECT
 public:
  Taztec_skaner_umowa_dlg(Options& opc, scanning::ScannerAgreementServer& server, scanning::SignUpIdentity identity,
                          QString terms_site_host, QWidget* parent = nullptr, QDate today = QDate::currentDate());
  ~Taztec_skaner_umowa_dlg() override;

  // True once OK has stored the acceptance; the scan dialog reads it.
  bool ok = false;

  // Information boxes and the system browser go through here, so tests can watch them.
  std::function<void(const QString&)> show_information;
  std::function<void(const QUrl&)> open_url;

  scanning::ScannerSignUp& sign_up() { return *sign_up_; }

  QLabel* lb_user = nullptr;
  QCheckBox* cx_akc1 = nullptr;
  QCheckBox* cx_akc2 = nullptr;
  QLineEdit* cx_email = nullptr;
  QLabel* lb_data = nullptr;
  QPushButton* cxButton1 = nullptr;  // "Pokaż regulamin"
  QPushButton* cxButton2 = nullptr;  // "Pokaż umowę"
  QPushButton* BitBtn1 = nullptr;    // "OK"
  QPushButton* BitBtn2 = nullptr;    // "Anuluj", also Escape

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build_widgets();
  void FormCreate();
  void FormShow();
  void BitBtn1Click();
  void open_document(const char* path);

  std::unique_ptr<scanning::ScannerSignUp> sign_up_;
  QString terms_site_host_;
  bool shown_ = false;
};
