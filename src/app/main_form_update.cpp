// The main window's update check: once, right after the first showing. It
// runs on workers; the window only shows its dialogs.
#include "app/agent_work_watch.h"
#include "app/font_standardisation.h"
#include "app/main_form.h"
#include "data/text_routines.h"
#include "platform/app_paths.h"
#include "platform/http_client.h"
#include "platform/installation.h"
#include "quote/sibling_link.h"
#include "services/installer_launcher.h"
#include "services/ui/qt_update_dialogs.h"
#include "services/update_check.h"

// Everything one check needs, kept for as long as the window: the check may
// still be waiting for the site when the agent closes the window.
struct TMainForm::UpdateRun {
  services::QtUpdateDialogs dialogs;
  services::ProcessInstallerLauncher launcher;
  services::UpdateCheck check;

  explicit UpdateRun(TMainForm* window)
      : dialogs(window, dialog_font_rule(), [window](const QString& text) { window->show_warning(text); }),
        check(std::make_shared<platform::CurlHttpClient>(),
              services::UpdateSettings::from_installation(platform::installation()), dialogs, launcher,
              platform::program_dir(), get_own_version(),
              window->agent_work_ ? &window->agent_work_->work() : nullptr) {}
};

void TMainForm::UpdateRunDeleter::operator()(UpdateRun* run) const { delete run; }

void TMainForm::run_update_check() {
  if (update_run_ || closed_) return;
  update_run_.reset(new UpdateRun(this));
  // The installer replaces the program's files: the program ends through the
  // window's normal closing.
  connect(&update_run_->check, &services::UpdateCheck::close_requested, this, &QWidget::close);
  connect(&update_run_->check, &services::UpdateCheck::finished, this, &TMainForm::update_check_finished);
  // A client the sibling sends while the update is on its way would be lost
  // with the program: the sibling is told it was not taken instead.
  connect(&update_run_->check, &services::UpdateCheck::update_offered, this, [this](bool offered) {
    if (sibling_) sibling_->hold(offered);
  });
  update_run_->check.aktualizacja();
}

void TMainForm::abandon_update_check() {
  if (update_run_) update_run_->check.abandon();
}
