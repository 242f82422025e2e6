#include "app/program_main.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLineEdit>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <memory>

#include "app/main_form.h"
#include "app/main_form_stores.h"
#include "app/signin/logowanie_dlg.h"
#include "app/signin/login_memory.h"
#include "app/signin/sign_in_flow.h"
#include "app/skins.h"
#include "app/dialog_placement.h"
#include "app/display_check.h"
#include "data/store/store_set.h"
#include "data/store/auth.h"
#include "app/browser_session.h"
#include "platform/app_paths.h"
#include "platform/installation.h"
#include "services/installer_download.h"

namespace {

void warn(const QString& text) {
  QMessageBox::warning(nullptr, QStringLiteral("Velmaro"), text);
}

// Qt's own Polish texts for the standard buttons and dialogs.
void install_polish_texts(QApplication& app) {
  QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
  auto* qt_pl = new QTranslator(&app);
  if (qt_pl->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(qt_pl);
}

// The browser runtime starts while the first login dialog is on the screen:
// the agent types while it starts, instead of waiting for it before the
// dialog appears.
std::optional<LoginAnswer> ask_login(const QString& ini_path, const QString* prefilled, BrowserSession& browser) {
  Tlogowanie_dlg dialog(ini_path);
  if (prefilled) {
    dialog.cx_user->setText(*prefilled);
    dialog.cx_pass->clear();
  }
  browser.start_after_first_paint(dialog);
  dialog.exec();
  if (!dialog.ok) return std::nullopt;
  return LoginAnswer{dialog.login_user, dialog.login_pass};
}

}  // namespace

int program_main(int argc, char** argv) {
  // Chromium's settings must be in place before the application object
  // exists; the display is asked after them, right before Qt connects to it.
  if (const std::optional<QString> why = prepare_then_check_display(
          prepare_browser_process, [&] { return display_unreachable_at_start(argc, argv); })) {
    std::fprintf(stderr, "%s\n", why->toLocal8Bit().constData());
    return 1;
  }
  std::unique_ptr<QApplication> application;
  {
    const PlatformStartGuard display_may_go(argc, argv);
    application = std::make_unique<QApplication>(argc, argv);
  }
  QApplication& app = *application;
  QApplication::setApplicationName(QStringLiteral("Velmaro"));
  QApplication::setApplicationDisplayName(QStringLiteral("Velmaro"));
  install_polish_texts(app);
  register_program_skins();
  apply_application_skin(app);
  install_dialog_placement(app);

  platform::set_program_dir(QCoreApplication::applicationDirPath());

  // Store keys and the first administrator's password come from the installation.
  QString error;
  std::optional<platform::Installation> inst = platform::load_installation(
      platform::app_path(QString::fromLatin1(platform::kInstallationFileName)), &error);
  if (!inst) {
    warn(error);
    return 1;
  }
  platform::set_installation(*inst);
  // An installer download that an earlier run did not live to finish.
  services::remove_unfinished_installer(platform::program_dir());

  // Declared before the main window: the runtime outlives it.
  BrowserSession browser;

  auto main_form = std::make_unique<TMainForm>(std::make_unique<store::StoreSet>(platform::program_dir(), store::StoreKeys::from_installation(*inst), warn));
  if (!main_form->quote_store_open()) return 1;  // its warning has been shown

  const QString ini_path = platform::app_path(QString::fromLatin1(kLoginIniFileName));
  std::optional<LoginAnswer> first = ask_login(ini_path, nullptr, browser);
  if (!first) return 0;

  if (!main_form->stores().open_catalogue()) {
    warn(catalogue_failure_text());
    return 1;
  }

  SignInFlow flow;
  flow.authenticate = [&](const QString& login, const QString& pass) {
    return main_form->stores().Db_dane && store::sign_in(*main_form->stores().Db_dane, login, pass);
  };
  flow.warn = warn;
  flow.ask_again = [&](const QString& prefill) { return ask_login(ini_path, &prefill, browser); };
  if (!flow.run(*first)) return 0;

  browser.attach(*main_form);
  // Queued: the close event finishes before the loop ends.
  QObject::connect(main_form.get(), &TMainForm::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  main_form->showMaximized();
  const int result = app.exec();
  main_form.reset();
  unregister_program_skins();
  return result;
}
