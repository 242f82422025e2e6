#pragma once
#include <QString>
#include <optional>

namespace platform {

// A text that is exactly an optional sign and decimal digits, within 32 bits.
// Never goes through the C library's locale-dependent parsers.
std::optional<int> strict_int(const QString& text);

}  // namespace platform
