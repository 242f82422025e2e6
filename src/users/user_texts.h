#pragma once
#include <QString>

// The texts of the users list and the user dialog, word for word as the agent
// sees them.
namespace users {

inline constexpr const char* kUsersCaption = "Użytkownicy programu";
inline constexpr const char* kUserCaption = "Użytkownik";
inline constexpr const char* kNoRightsText = "Brak uprawnień!";
inline constexpr const char* kLastAdminDeleteText =
    "Nie mogę usunąć tego użytkownika! Przynajmniej jeden administrator musi być na liście!";
inline constexpr const char* kAdminRemainsText =
    "Nie można zmienić statusu na \"użytkownik\". Przynajmniej jeden administrator jest wymagany! "
    "Jeśli chcesz zmienić tego użytkownika przydziel wcześniej uprawnienia administratora innemu "
    "użytkownikowi.";
inline constexpr const char* kTrailingSpaceText = "Znak spacji na końcu loginu nie jest dozwolony!";
inline constexpr const char* kLeadingSpaceText = "Znak spacji na początku loginu nie jest dozwolony!";
inline constexpr const char* kRepeatPasswordCaption = "Powtórz hasło administratora";
inline constexpr const char* kRepeatPasswordPrompt = "Hasło";
inline constexpr const char* kPasswordsDifferText = "Hasła nie są jednakowe!";
// An administrator must have a password: the dialog refuses an empty one.
inline constexpr const char* kEmptyAdminPasswordText = "Hasło administratora nie może być puste!";
// Sign-in refuses every account with the password known to all copies of the
// user tables, so the dialog never stores it.
inline constexpr const char* kRefusedPasswordText = "To hasło jest niedozwolone - wpisz inne!";
// A write the store refused: the dialog stays open and nothing counts as saved.
inline constexpr const char* kSaveFailedText = "Nie udało się zapisać użytkownika w pliku z danymi!";
inline constexpr const char* kDeleteFailedText = "Nie udało się usunąć użytkownika z pliku z danymi!";

inline constexpr const char* kStatusAdminChoice = "administrator - pełny dostęp";
inline constexpr const char* kStatusUserChoice = "użytkownik - brak dostępu do danych logowania do portali TU";
inline constexpr const char* kAdminLossNote =
    "UWAGA! Utrata hasła administratora będzie wymagała ponownej instalacji i skonfigurowania programu.";

// The group names as stored and as the list shows them.
inline constexpr const char* kAdminGroup = "Admin";
inline constexpr const char* kUserGroup = "User";
inline constexpr const char* kAdminShown = "administrator";
inline constexpr const char* kUserShown = "użytkownik";

// Login "<login>" jest już używany przez innego użytkownika!
QString login_used_text(const QString& login);
// Nazwisko "<name>" jest już używane przez innego użytkownika!
QString name_used_text(const QString& display_name);
// Na pewno usunąć użytkownika "<name> (<login>)"?
QString delete_question(const QString& display_name, const QString& login);
// "administrator" for the group "Admin", "użytkownik" for "User", else the name as stored.
QString status_shown(const QString& ident);

}  // namespace users
