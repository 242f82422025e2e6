/*
 * Connects the quote run to the program. It reads insurer scripts and catalogue addresses from the
 * catalogue store, enables the start button, shows message boxes, gives today's date and clears
 * the runtime's cookies. The boxes and the clock are replaceable function members that the
 * constructor sets to defaults, so tests can swap them. A run hears of closed tabs only after
 * attach has been called for it.
 */
#include "app/quote_run_host_qt.h"

#include <QAbstractButton>
#include <QDate>
#include <QMessageBox>
#include <QWidget>

#include "app/browser_runtime.h"
#include "data/date_serial.h"
#include "data/store/record_types.h"
#include "data/store/store.h"
#include "data/store/store_set.h"
#include "portal/tabs/browser_tab_host.h"

namespace portal {

QString catalogue_address(store::Store* Database, int id) {
  // Ids of zero or below are never looked up; a missing store and a missing record both give the
  // empty text.
  if (!Database || id <= 0) return {};
  const std::optional<store::Record> rec = Database->retrieve(store::TU(), id);
  return rec ? rec->text(u"adres") : QString();
}

QtQuoteRunHost::QtQuoteRunHost(BrowserTabHost& tabs, BrowserRuntime* runtime, store::StoreSet& stores,
                               QAbstractButton* start_button, QWidget* dialog_parent, QObject* parent)
    : QObject(parent),
      tabs_(tabs),
      runtime_(runtime),
      stores_(stores),
      start_button_(start_button),
      dialog_parent_(dialog_parent) {
  warning_box = [this](const QString& text) {
    QMessageBox::warning(dialog_parent_.data(), QStringLiteral("Velmaro"), text);
  };
  information_box = [this](const QString& text) {
    QMessageBox::information(dialog_parent_.data(), QStringLiteral("Velmaro"), text);
  };
  // The date goes out in the serial form of to_serial, the same form that today() falls back to
  // when clock is cleared.
  clock = [] { return to_serial(QDate::currentDate()); };
}

void QtQuoteRunHost::attach(QuoteRun& run) {
  connect(&tabs_, &BrowserTabHost::tab_closed, &run, &QuoteRun::tab_closed);
}

void QtQuoteRunHost::set_start_enabled(bool enabled) {
  if (start_button_) start_button_->setEnabled(enabled);
}

void QtQuoteRunHost::show_warning(const QString& text) {
  if (warning_box) warning_box(text);
}

void QtQuoteRunHost::show_information(const QString& text) {
  if (information_box) information_box(text);
}

double QtQuoteRunHost::today() const { return clock ? clock() : to_serial(QDate::currentDate()); }

bool QtQuoteRunHost::start_login() { return stores_.start_login(); }

std::optional<InsurerScript> QtQuoteRunHost::insurer_script(int id) {
  // A closed catalogue and an unknown id both give nullopt, so the caller cannot tell them apart.
  if (!stores_.Database) return std::nullopt;
  const std::optional<store::Record> rec = stores_.Database->retrieve(store::TU(), id);
  if (!rec) return std::nullopt;
  return InsurerScript{rec->text(u"Sek"), rec->text(u"Params")};
}

void QtQuoteRunHost::delete_all_cookies() {
  if (runtime_) runtime_->delete_all_cookies();
}

}  // namespace portal
