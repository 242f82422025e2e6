#pragma once
#include <QChar>
#include <Qt>
#include <vector>

namespace test_support {

// The characters a script types most, each with the key a person would press
// for it: `key` is the keyboard's virtual-key code (the letters A to Z are
// 0x41 to 0x5A whichever case is typed, the digits 0 to 9 are 0x30 to 0x39,
// the space bar 0x20) and `qt_key` the same key as Qt names it. Written out
// from the keyboard, not from the code under test.
struct TypedKey {
  QChar character;
  int key;
  int qt_key;
};

inline std::vector<TypedKey> letters_digits_and_space() {
  static const Qt::Key kLetters[] = {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_E, Qt::Key_F, Qt::Key_G,
                                     Qt::Key_H, Qt::Key_I, Qt::Key_J, Qt::Key_K, Qt::Key_L, Qt::Key_M, Qt::Key_N,
                                     Qt::Key_O, Qt::Key_P, Qt::Key_Q, Qt::Key_R, Qt::Key_S, Qt::Key_T, Qt::Key_U,
                                     Qt::Key_V, Qt::Key_W, Qt::Key_X, Qt::Key_Y, Qt::Key_Z};
  static const Qt::Key kDigits[] = {Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4,
                                    Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9};
  std::vector<TypedKey> keys;
  for (int i = 0; i < 26; ++i) keys.push_back({QChar(u'a' + i), 0x41 + i, kLetters[i]});
  for (int i = 0; i < 26; ++i) keys.push_back({QChar(u'A' + i), 0x41 + i, kLetters[i]});
  for (int i = 0; i < 10; ++i) keys.push_back({QChar(u'0' + i), 0x30 + i, kDigits[i]});
  keys.push_back({QChar(u' '), 0x20, Qt::Key_Space});
  return keys;
}

}  // namespace test_support
