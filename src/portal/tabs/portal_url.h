#pragma once
#include <QString>
#include <QUrl>
#include <optional>

namespace portal {

// The address an insurer's tab loads, from the catalogue's `adres` as it
// stands: only the blanks around it go (as the browser itself drops them).
// A value without a scheme is not guessed into one; it, a blank value and one
// that is no address at all give nullopt, and the tab stays empty.
std::optional<QUrl> portal_url(const QString& adres);

}  // namespace portal
