// The main window's scan button: the scan dialog, and from it the scanner
// sign-up and the phones' identifiers.
#include <QDate>

#include "app/app_server_agreement.h"
#include "app/font_standardisation.h"
#include "app/main_form.h"
#include "app/toast.h"
#include "data/store/store_set.h"
#include "platform/http_client.h"
#include "platform/installation.h"
#include "scanning/scanner_service_client.h"
#include "scanning/scanner_service_settings.h"
#include "scanning/scanner_sign_up.h"
#include "scanning/ui/aztec_dlg.h"
#include "scanning/ui/aztec_skaner_id_dlg.h"
#include "scanning/ui/aztec_skaner_umowa_dlg.h"
#include "services/app_server_client.h"
#include "services/ui/wait_cursor_feedback.h"

void TMainForm::open_scan_dialog() {
  const platform::Installation& installation = platform::installation();
  platform::CurlHttpClient http;
  services::WaitCursorFeedback feedback([this](const QString& text) { notify(text); });
  services::AppServerClient app_server(http, services::AppServerSettings::from_installation(installation), feedback);
  AppServerAgreement agreement(app_server, installation.customer_number);
  QString agent;
  if (stores_->Db_dane && stores_->Db_dane->session_user()) agent = stores_->Db_dane->session_user()->DisplayName;
  // An acceptance the server has not confirmed yet goes to it again.
  scanning::resend_unreported_acceptance(opc_, agreement, agent, QDate::currentDate());

  scanning::ScannerServiceClient scanner(http, scanning::scanner_service_settings(installation));
  Taztec_dlg dialog(scanner, opc_, tt, dialog_font_rule(), nullptr, this);
  dialog.open_scanner_sign_up = [&] {
    const scanning::SignUpIdentity identity{installation.agency_lines, agent};
    Taztec_skaner_umowa_dlg sign_up(opc_, agreement, identity,
                                    installation.value(QString::fromLatin1(platform::kTermsSiteHostKey)), &dialog);
    sign_up.exec();
    return sign_up.ok;
  };
  dialog.open_device_identifiers = [&] {
    Taztec_skaner_id_dlg identifiers(opc_, dialog_font_rule(), &dialog);
    identifiers.exec();
  };
  dialog.exec();
}
