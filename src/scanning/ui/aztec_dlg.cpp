#include "scanning/ui/aztec_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "data/options/options.h"
#include "scanning/poll_timer.h"
#include "scanning/scan_session.h"

Taztec_dlg::Taztec_dlg(scanning::ScannerServiceClient& client, Options& opc, MemTable& tt,
                       const platform::DialogFontRule& standardise_font, scanning::PollTimer* timer,
                       QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("Taztec_dlg"));
  // Its sizes are designed in this font; the dialog font grows them from it.
  setFont(platform::designed_window_font());
  setWindowTitle(QStringLiteral("Odczyt kodu aztec z dowodu rejestracyjnego"));
  if (!timer) {
    own_timer_ = std::make_unique<scanning::QtPollTimer>();
    timer = own_timer_.get();
  }
  Timer_skaner = timer;
  Timer_skaner->set_enabled(false);
  Timer_skaner->set_interval(scanning::kFirstPollInterval);
  session_ = std::make_unique<scanning::ScanSession>(client, opc, tt, *Timer_skaner);

  show_information = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("Velmaro"), text); };
  build_widgets();

  connect(session_.get(), &scanning::ScanSession::information, this, [this](const QString& text) {
    if (show_information) show_information(text);
  });
  connect(session_.get(), &scanning::ScanSession::waiting_label_shown, pnl_wait, &QWidget::setVisible);
  connect(session_.get(), &scanning::ScanSession::waiting_dots_running, dx_wait, &QWidget::setVisible);
  // Asked from inside a tick or a read: the dialog ends once that step is over.
  connect(session_.get(), &scanning::ScanSession::close_requested, this, &QDialog::reject, Qt::QueuedConnection);
  connect(btn_id_dev, &QPushButton::clicked, this, &Taztec_dlg::btn_id_devClick);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  FormCreate(standardise_font);
}

Taztec_dlg::~Taztec_dlg() {
  // Freed without having been closed: the phones are logged out all the same.
  FormClose();
}

void Taztec_dlg::build_widgets() {
  auto* layout = new QVBoxLayout(this);

  cxLabel2 = new QLabel(
      QStringLiteral("Skanowanie za pomocą aplikacji na system Android: \"Lumetra\". Aplikacja bezpłatna - do "
                     "pobrania ze sklepu Google Play"),
      this);
  cxLabel2->setObjectName(QStringLiteral("cxLabel2"));
  cxLabel2->setWordWrap(true);
  cxLabel2->setAlignment(Qt::AlignCenter);
  cxLabel2->setMinimumWidth(360);
  layout->addWidget(cxLabel2);

  pnl_wait = new QWidget(this);
  pnl_wait->setObjectName(QStringLiteral("pnl_wait"));
  auto* wait_layout = new QVBoxLayout(pnl_wait);
  auto* wait_text = new QLabel(QStringLiteral("Czekam na zeskanowanie kodu ..."), pnl_wait);
  wait_text->setAlignment(Qt::AlignCenter);
  wait_layout->addWidget(wait_text);
  dx_wait = new QProgressBar(pnl_wait);
  dx_wait->setObjectName(QStringLiteral("dx_wait"));
  dx_wait->setRange(0, 0);  // a busy indicator, no amount
  dx_wait->setTextVisible(false);
  dx_wait->setFixedHeight(8);
  dx_wait->hide();
  wait_layout->addWidget(dx_wait);
  pnl_wait->hide();
  layout->addWidget(pnl_wait);
  layout->addStretch();

  auto* buttons = new QHBoxLayout();
  btn_id_dev = new QPushButton(QStringLiteral("Dodaj id. urządzenia"), this);
  btn_id_dev->setObjectName(QStringLiteral("btn_id_dev"));
  btn_id_dev->setFlat(true);
  btn_id_dev->setAutoDefault(false);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->hide();
  BitBtn2 = new QPushButton(QStringLiteral("Zamknij"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setAutoDefault(false);
  buttons->addWidget(btn_id_dev);
  buttons->addStretch();
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  // A fixed dialog border: the size follows the contents only.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Taztec_dlg::FormCreate(const platform::DialogFontRule& standardise_font) {
  platform::standardize_dialog_font(standardise_font, this);
  ok = false;
  session_->FormCreate();
  cxLabel2->setFont(platform::font_changed_by_points(cxLabel2->font(), -2, cxLabel2->logicalDpiY()));
}

void Taztec_dlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_ || event->spontaneous()) return;
  shown_ = true;
  // After the window is on screen: the login may put a message box over it.
  QMetaObject::invokeMethod(this, &Taztec_dlg::FormShow, Qt::QueuedConnection);
}

void Taztec_dlg::FormShow() {
  if (closed_) return;
  session_->FormShow();
}

void Taztec_dlg::btn_id_devClick() {
  // Once a certificate is taken or the dialog gave up, it is only waiting
  // for the service to let go before it ends.
  if (closed_ || !session_->can_edit_identifiers()) return;
  QPointer<Taztec_dlg> alive(this);
  if (session_->sign_up_needed() && !open_scanner_sign_up()) return;
  if (!alive || closed_) return;
  session_->stop_polling();
  open_device_identifiers();
  if (!alive || closed_) return;
  session_->restart_with_identifiers();
}

void Taztec_dlg::FormClose() {
  if (closed_) return;
  closed_ = true;
  session_->FormClose();
}

void Taztec_dlg::done(int result) {
  FormClose();
  QDialog::done(result);
}
