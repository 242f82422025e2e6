// The main window's scan button: the scan dialog, and from it the scanner
// sign-up and the phones' identifiers.
#include <QDate>
#include <QLoggingCategory>

#include "app/app_server_agreement.h"
#include "app/font_standardisation.h"
#include "app/main_form.h"
#include "app/toast.h"
#include "data/store/store_set.h"
#include "platform/http_client.h"
#include "platform/http_worker.h"
#include "platform/installation.h"
#include "scanning/scanner_service_client.h"
#include "scanning/scanner_service_settings.h"
#include "scanning/scanner_sign_up.h"
#include "scanning/ui/aztec_dlg.h"
#include "scanning/ui/aztec_skaner_id_dlg.h"
#include "scanning/ui/aztec_skaner_umowa_dlg.h"
#include "services/app_server_client.h"
#include "services/app_server_methods.h"
#include "services/ui/wait_cursor_feedback.h"

namespace {

Q_LOGGING_CATEGORY(lcScanner, "velmaro.scanner")

// A re-sent acceptance is nothing the agent asked for: no hourglass, and a
// failure is only traced (it goes again at the next opening).
class TracedFeedback : public services::CallFeedback {
 public:
  void set_busy(bool) override {}
  void show_failure(const QString&) override {
    qCDebug(lcScanner) << "the scanner acceptance did not reach the application server; it goes again next time";
  }
};

}  // namespace

// An acceptance the server has not confirmed yet goes to it again, on a
// worker: the scan dialog opens at once whatever the server does.
void TMainForm::resend_acceptance_in_background(const QString& agent) {
  if (acceptance_resend_running_) return;
  const std::optional<scanning::AcceptanceReport> report =
      scanning::unreported_acceptance(opc_, agent, QDate::currentDate());
  if (!report) return;
  const platform::Installation& installation = platform::installation();
  acceptance_resend_running_ = true;
  platform::HttpWorker::start<bool>(
      this, platform::cancel_on_destroy(this),
      [http = std::make_shared<platform::CurlHttpClient>(),
       settings = services::AppServerSettings::from_installation(installation),
       customer = installation.customer_number, report = *report](const platform::CancelFlag& cancel,
                                                                  const platform::HttpWorker::Report&) {
        TracedFeedback feedback;
        services::AppServerClient server(*http, settings, feedback);
        server.abandon_with(cancel);
        return server
            .wywolaj_serwer(QString::fromLatin1(services::kAztecUmowaMethod),
                            services::aztec_umowa_params(customer, report.day, report.email, report.user),
                            QString::fromUtf8(services::kScannerFailureText))
            .reachable;
      },
      [this](bool answered) {
        acceptance_resend_running_ = false;
        if (answered && !closed_) scanning::mark_acceptance_reported(opc_);
      });
}

void TMainForm::open_scan_dialog() {
  const platform::Installation& installation = platform::installation();
  QString agent;
  if (stores_->Db_dane && stores_->Db_dane->session_user()) agent = stores_->Db_dane->session_user()->DisplayName;
  resend_acceptance_in_background(agent);

  // The sign-up's own calls ("nip" on showing, the acceptance on OK) are the
  // agent's: they keep the hourglass.
  platform::CurlHttpClient app_http;
  services::WaitCursorFeedback feedback([this](const QString& text) { notify(text); });
  services::AppServerClient app_server(app_http, services::AppServerSettings::from_installation(installation),
                                       feedback);
  AppServerAgreement agreement(app_server, installation.customer_number);

  // One line of exchanges for the whole program: a scan dialog opened again
  // at once waits for the previous one's delete and logout. One record of the
  // entries taken: one still listed because its delete has not gone through
  // is not taken into the next client's quote.
  static const auto exchanges = std::make_shared<scanning::ExchangeLine>();
  static const auto taken = std::make_shared<scanning::TakenEntries>();
  scanning::ScannerServiceClient scanner(std::make_shared<platform::CurlHttpClient>(),
                                         scanning::scanner_service_settings(installation), exchanges, taken);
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
