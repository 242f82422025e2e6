// The main window's update check: once, right after the first showing.
#include "app/font_standardisation.h"
#include "app/main_form.h"
#include "data/text_routines.h"
#include "platform/app_paths.h"
#include "platform/http_client.h"
#include "platform/installation.h"
#include "services/installer_launcher.h"
#include "services/ui/qt_update_dialogs.h"
#include "services/update_check.h"

void TMainForm::run_update_check() {
  platform::CurlHttpClient http;
  services::QtUpdateDialogs dialogs(this, dialog_font_rule(), [this](const QString& text) { show_warning(text); });
  services::ProcessInstallerLauncher launcher;
  services::UpdateCheck check(http, services::UpdateSettings::from_installation(platform::installation()), dialogs,
                              launcher, platform::program_dir(), get_own_version());
  // The installer replaces the program's files: the program ends through the
  // window's normal closing.
  connect(&check, &services::UpdateCheck::close_requested, this, &QWidget::close);
  check.aktualizacja();
}
