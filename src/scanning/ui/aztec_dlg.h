#pragma once
#include <QDialog>
#include <functional>
#include <memory>

#include "data/memtable/memtable_fwd.h"
#include "platform/ui/dialog_font.h"

class Options;
class QLabel;
class QProgressBar;
class QPushButton;
class QShowEvent;

namespace scanning {
class PollTimer;
class ScanSession;
class ScannerServiceClient;
}  // namespace scanning

// "Odczyt kodu aztec z dowodu rejestracyjnego": waits for the agent to scan a
// registration certificate with the phone and fills the quote from it. The
// work is the session's; this class shows it.
class Taztec_dlg : public QDialog {
  Q_OBJECT
 public:
  // `standardise_font` applies the program's dialog font at creation (the
  // rule lives in the shell; none: the designed font stays). `timer` replaces the real polling timer (tests
  // drive their own clock); the dialog does not own it.
  Taztec_dlg(scanning::ScannerServiceClient& client, Options& opc, MemTable& tt,
             const platform::DialogFontRule& standardise_font = {}, scanning::PollTimer* timer = nullptr,
             QWidget* parent = nullptr);
  ~Taztec_dlg() override;

  scanning::ScanSession& session() { return *session_; }

  // False after creation; nothing reads it.
  bool ok = false;

  // Information boxes go through here, so tests can watch them.
  std::function<void(const QString&)> show_information;
  // The scanner sign-up: true when the agent accepted the terms. Until the
  // program has the sign-up dialog this step ends without acceptance.
  std::function<bool()> open_scanner_sign_up = [] { return false; };
  // The phones' identifiers dialog. Until the program has it, nothing is
  // edited and the identifiers already in the options are used.
  std::function<void()> open_device_identifiers = [] {};

  QLabel* cxLabel2 = nullptr;
  QWidget* pnl_wait = nullptr;
  QProgressBar* dx_wait = nullptr;
  QPushButton* btn_id_dev = nullptr;
  QPushButton* BitBtn1 = nullptr;  // never visible
  QPushButton* BitBtn2 = nullptr;  // "Zamknij", also Escape
  scanning::PollTimer* Timer_skaner = nullptr;

  // Every way the dialog ends passes here, and the session logs out once.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build_widgets();
  void FormCreate(const platform::DialogFontRule& standardise_font);
  void FormShow();
  void FormClose();
  void btn_id_devClick();

  std::unique_ptr<scanning::PollTimer> own_timer_;
  std::unique_ptr<scanning::ScanSession> session_;
  bool shown_ = false;
  bool closed_ = false;
};
