#pragma once

// What a vehicle identification number is made of: seventeen characters,
// capital letters without I, O and Q, and digits.
namespace quote {

inline constexpr int kVinLength = 17;
inline constexpr char kVinCharacters[] = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";

}  // namespace quote
