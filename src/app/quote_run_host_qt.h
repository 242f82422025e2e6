#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

#include "portal/run/quote_run.h"

class QAbstractButton;
class QWidget;
class BrowserRuntime;
namespace store {
class Store;
class StoreSet;
}  // namespace store

namespace portal {

class BrowserTabHost;

// The portal address (`adres`) of catalogue definition `id`; empty when the
// catalogue is closed or has no such definition.
QString catalogue_address(store::Store* Database, int id);

// The quote-run start's host in the program: the main window's start button
// and message boxes, the stores of the store set and the runtime's cookies.
class QtQuoteRunHost : public QObject, public QuoteRunHost {
  Q_OBJECT
 public:
  QtQuoteRunHost(BrowserTabHost& tabs, BrowserRuntime* runtime, store::StoreSet& stores,
                 QAbstractButton* start_button, QWidget* dialog_parent, QObject* parent = nullptr);

  // Sends the tab host's "tab closed" reports to `run`.
  void attach(QuoteRun& run);

  // The boxes; the defaults are QMessageBox over the dialog parent.
  std::function<void(const QString&)> warning_box;
  std::function<void(const QString&)> information_box;
  // Today's date; the default is the system clock's.
  std::function<double()> clock;

  void set_start_enabled(bool enabled) override;
  void show_warning(const QString& text) override;
  void show_information(const QString& text) override;
  double today() const override;
  bool start_login() override;
  std::optional<InsurerScript> insurer_script(int id) override;
  void delete_all_cookies() override;

 private:
  BrowserTabHost& tabs_;
  QPointer<BrowserRuntime> runtime_;
  store::StoreSet& stores_;
  QPointer<QAbstractButton> start_button_;
  QPointer<QWidget> dialog_parent_;
};

}  // namespace portal
