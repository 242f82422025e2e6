/*
 * Shows the agency's acceptance of the scanner app's terms and data-processing agreement, while an
 * owned ScannerSignUp does the actual work. When the dialog is built, it copies the sign-up's
 * labels, ticks and e-mail into the widgets. After the first real show, a queued FormShow lets the
 * sign-up contact the server and then refreshes the user label. On OK, the ticks and e-mail go to
 * the sign-up, which returns a refusal text; an empty text means success. The document buttons
 * build a URL from the terms site host and a fixed path. Notices and the browser go through
 * replaceable std::function members, and each call checks that the member is set.
 */
#include "scanning/ui/aztec_skaner_umowa_dlg.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/ui/dialog_font.h"
#include "platform/ui/ok_cancel_buttons.h"
#include "scanning/sign_up_rules.h"

Taztec_skaner_umowa_dlg::Taztec_skaner_umowa_dlg(Options& opc, scanning::ScannerAgreementServer& server,
                                                 scanning::SignUpIdentity identity, QString terms_site_host,
                                                 QWidget* parent, QDate today)
    : QDialog(parent),
      sign_up_(std::make_unique<scanning::ScannerSignUp>(opc, server, std::move(identity), today)),
      terms_site_host_(std::move(terms_site_host)) {
  setObjectName(QStringLiteral("Taztec_skaner_umowa_dlg"));
  setWindowTitle(QStringLiteral("Warunki korzystania z aplikacji Lumetra"));
  // These are the default handlers; a caller may replace or clear them after construction, which
  // is why every use tests them first.
  show_information = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("Velmaro"), text); };
  open_url = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  build_widgets();
  // Drawn in its designed font at its designed size: this dialog is never
  // standardised.
  platform::use_designed_font(this);
  // The connections come after build_widgets, because the button pointers are null until then.
  connect(BitBtn1, &QPushButton::clicked, this, &Taztec_skaner_umowa_dlg::BitBtn1Click);
  connect(cxButton1, &QPushButton::clicked, this, [this] { open_document(scanning::kTermsDocumentPath); });
  connect(cxButton2, &QPushButton::clicked, this, [this] { open_document(scanning::kAgreementDocumentPath); });
  FormCreate();
}

Taztec_skaner_umowa_dlg::~Taztec_skaner_umowa_dlg() = default;

void Taztec_skaner_umowa_dlg::build_widgets() {
  auto* layout = new QVBoxLayout(this);

  auto* user_group = new QGroupBox(QStringLiteral("Dane użytkownika:"), this);
  auto* user_layout = new QVBoxLayout(user_group);
  lb_user = new QLabel(user_group);
  lb_user->setObjectName(QStringLiteral("lb_user"));
  lb_user->setAlignment(Qt::AlignCenter);
  lb_user->setWordWrap(true);
  user_layout->addWidget(lb_user);
  layout->addWidget(user_group);

  auto* agreement_group = new QGroupBox(QStringLiteral("Umowa:"), this);
  auto* agreement_layout = new QVBoxLayout(agreement_group);
  auto* statement = new QLabel(QStringLiteral("Oświadczam, że jestem administratorem danych osobowych i potwierdzam, "
                                              "że wyświetlone wyżej dane mojej firmy są poprawne oraz:"),
                               agreement_group);
  statement->setWordWrap(true);
  agreement_layout->addWidget(statement);
  cx_akc1 = new QCheckBox(QStringLiteral("akceptuję regulamin aplikacji \"Lumetra\""), agreement_group);
  cx_akc1->setObjectName(QStringLiteral("cx_akc1"));
  cx_akc2 = new QCheckBox(QStringLiteral("akceptuję umowę powierzenia danych osobowych"), agreement_group);
  cx_akc2->setObjectName(QStringLiteral("cx_akc2"));
  agreement_layout->addWidget(cx_akc1);
  agreement_layout->addWidget(cx_akc2);
  auto* email_label = new QLabel(QStringLiteral("Adres email do administratora danych osobowych:"), agreement_group);
  cx_email = new QLineEdit(agreement_group);
  cx_email->setObjectName(QStringLiteral("cx_email"));
  email_label->setBuddy(cx_email);
  agreement_layout->addWidget(email_label);
  agreement_layout->addWidget(cx_email);
  lb_data = new QLabel(QStringLiteral("Data akceptacji: "), agreement_group);
  lb_data->setObjectName(QStringLiteral("lb_data"));
  agreement_layout->addWidget(lb_data);
  auto* documents = new QHBoxLayout();
  cxButton1 = new QPushButton(QStringLiteral("Pokaż regulamin"), agreement_group);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  cxButton2 = new QPushButton(QStringLiteral("Pokaż umowę"), agreement_group);
  cxButton2->setObjectName(QStringLiteral("cxButton2"));
  // Flat and not auto-default, so Enter in the e-mail field reaches OK rather than opening a
  // document.
  for (QPushButton* b : {cxButton1, cxButton2}) {
    b->setFlat(true);
    b->setAutoDefault(false);
    documents->addWidget(b);
  }
  documents->addStretch();
  agreement_layout->addLayout(documents);
  layout->addWidget(agreement_group);

  auto* buttons = new QHBoxLayout();
  const platform::OkCancelButtons ok_cancel = platform::make_ok_cancel_buttons(this, this);
  BitBtn1 = ok_cancel.ok;
  BitBtn2 = ok_cancel.cancel;
  BitBtn2->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  // Both groups get the same fixed width, so the word-wrapped labels wrap at a known width and the
  // fixed-size layout has a stable shape.
  user_group->setFixedWidth(480);
  agreement_group->setFixedWidth(480);
  // A fixed dialog border: the size follows the contents only.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Taztec_skaner_umowa_dlg::FormCreate() {
  ok = false;
  scanning::ScannerSignUp& s = *sign_up_;
  // The sign-up fills its own fields first; the widgets only mirror them.
  s.FormCreate();
  lb_user->setText(s.lb_user);
  lb_data->setText(s.lb_data);
  cx_akc1->setChecked(s.terms_ticked);
  cx_akc2->setChecked(s.agreement_ticked);
  cx_email->setText(s.email);
}

void Taztec_skaner_umowa_dlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events, such as a window being restored by the system, are ignored, and
  // shown_ keeps the server step to the first show only.
  if (shown_ || event->spontaneous()) return;
  shown_ = true;
  // Once the window is on screen: the server call may put a notice over it.
  QMetaObject::invokeMethod(this, &Taztec_skaner_umowa_dlg::FormShow, Qt::QueuedConnection);
}

void Taztec_skaner_umowa_dlg::FormShow() {
  // If the dialog is destroyed while the sign-up's FormShow runs, the pointer becomes null and the
  // label is left alone.
  QPointer<Taztec_skaner_umowa_dlg> alive(this);
  sign_up_->FormShow();
  if (alive) lb_user->setText(sign_up_->lb_user);
}

void Taztec_skaner_umowa_dlg::BitBtn1Click() {
  // Validation and storing belong to the sign-up; this method only passes in the current ticks and
  // e-mail text.
  const QString refusal = sign_up_->BitBtn1Click(cx_akc1->isChecked(), cx_akc2->isChecked(), cx_email->text());
  if (!refusal.isEmpty()) {
    if (show_information) show_information(refusal);
    // On refusal the dialog stays open with its input intact, and `ok` stays false.
    return;
  }
  ok = true;
  accept();
}

void Taztec_skaner_umowa_dlg::open_document(const char* path) {
  const QString url = scanning::terms_document_url(terms_site_host_, path);
  // An empty URL means there is no usable terms site, so the agent gets a notice instead of a
  // browser.
  if (url.isEmpty()) {
    if (show_information) show_information(QString::fromUtf8(scanning::kNoTermsSiteText));
    return;
  }
  if (open_url) open_url(QUrl(url));
}
