#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "data/store/store.h"
#include "data/store/store_model.h"

namespace platform {
struct Installation;
}

namespace store {

// File names of the four stores in the program folder.
inline constexpr const char* kCatalogueFile = "serwery.db";  // insurer catalogue, plain, user authentication
inline constexpr const char* kQuoteFile = "tu_dane_u.db";    // program users and saved quotes
inline constexpr const char* kOptionsFile = "tu_opc.db";     // named options
inline constexpr const char* kLoginsFile = "tu_log.db";      // the agent's portal logins

// The warnings the agent sees when a store cannot be opened.
inline constexpr const char* kDataStoreWarning = "Wystąpił problem z dostępem do szyfrowanego pliku z danymi";
inline constexpr const char* kLoginsStoreWarning =
    "Wystąpił problem z dostępem do szyfrowanego pliku z danymi logowania (być może podałeś błędne hasło)";
// A read or write of an open store that fails. The logins store was opened
// with the right key, so its text leaves out the guess about the password.
inline constexpr const char* kLoginsStoreFailure = "Wystąpił problem z dostępem do szyfrowanego pliku z danymi logowania";
inline constexpr const char* kCatalogueStoreFailure =
    "Wystąpił problem z dostępem do pliku katalogu towarzystw ubezpieczeniowych \"serwery.db\"";
// Shown once when "tu_dane_u.db" opens with logins (or group names) that
// repeat, left from before the store kept them unique.
inline constexpr const char* kRepeatedUsersWarning =
    "W pliku z danymi powtarzają się loginy użytkowników programu (lub nazwy ich grup). Dane pozostały "
    "bez zmian; nadaj użytkownikom różne loginy w oknie \"Zarządzanie użytkownikami\".";

// The installation's secrets that the stores need. Never logged or shown.
struct StoreKeys {
  QString quote_store_key;
  QString options_store_key;
  QString logins_store_key;     // empty: "tu_log.db" is a plain file
  QString admin_password_hash;  // the built-in "Admin" account of a new user table

  static StoreKeys from_installation(const platform::Installation& inst);
};

// The main window's four stores, each a model/connection pair; a store is
// open exactly when its model field is set. The set never shows a window: a
// failure the agent must see goes to the warning callback.
class StoreSet {
 public:
  using Warning = std::function<void(const QString&)>;

  StoreSet(QString program_dir, StoreKeys keys, Warning warning = {});
  ~StoreSet();
  StoreSet(const StoreSet&) = delete;
  StoreSet& operator=(const StoreSet&) = delete;

  void set_warning(Warning warning) { warning_ = std::move(warning); }
  // Told, with the store's own text (the data-store warning for the quote
  // and options stores), whenever a read or write of an open store fails.
  void set_failure_notice(Warning notice) { failure_notice_ = std::move(notice); }
  const QString& program_dir() const { return program_dir_; }
  // What the engine said about the last failed opening (no secrets in it).
  const QString& last_error() const { return last_error_; }

  // "serwery.db", plain, with user authentication. No warning of its own: the
  // program entry tells the agent and ends. True at once when already open.
  // Every opening refuses a file of zero length and a file that fails the
  // engine's quick check, leaving it as it is.
  bool open_catalogue();
  // "tu_dane_u.db" with the quote-store key. On failure both fields are freed
  // and the data-store warning goes out. True at once when already open.
  // Repeated logins in the users table are told once, when the store opens.
  bool open_dane();
  // "tu_opc.db" with the options key; failure as for open_dane.
  bool open_opc();
  // "tu_log.db" with the logins key, once per run: true at once when open;
  // on failure both fields are freed, the logins warning goes out and false
  // is returned, and the next call tries again.
  bool start_login();

  // Frees every open store, connection before model, in the order: Database,
  // Model (cleared), Db_login/Model_login, Db_opc/Model_opc, Db_dane/
  // Model_dane. The option record is the caller's to save first. Returns the
  // fields freed, in order; a second call frees nothing.
  QStringList close_stores();

  // The main window's store fields.
  std::unique_ptr<StoreModel> Model;
  std::unique_ptr<Store> Database;
  std::unique_ptr<StoreModel> Model_dane;
  std::unique_ptr<Store> Db_dane;
  std::unique_ptr<StoreModel> Model_opc;
  std::unique_ptr<Store> Db_opc;
  std::unique_ptr<StoreModel> Model_login;
  std::unique_ptr<Store> Db_login;

 private:
  // The three opening steps: model, connection, table check. On failure both
  // fields are reset and false returned.
  bool open_store(std::unique_ptr<StoreModel> (*factory)(), std::unique_ptr<StoreModel>& model_field,
                  std::unique_ptr<Store>& db_field, const char* file, const QString& key, bool user_authentication,
                  const char* failure_text);
  void warn(const char* text);

  QString program_dir_;
  StoreKeys keys_;
  Warning warning_;
  Warning failure_notice_;
  QString last_error_;
};

}  // namespace store
