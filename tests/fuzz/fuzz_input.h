#pragma once
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Turns a fuzzer's bytes into the texts a harness feeds the program. The
// first byte chooses the decoding: even reads the rest as UTF-8 (invalid
// bytes become U+FFFD, as from a page), odd reads it as UTF-16 code units,
// which also gives lone surrogates and every other QChar a text may hold.
namespace fuzz {

inline QString text_of(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const std::uint8_t mode = data[0];
  ++data;
  --size;
  if (mode % 2 == 0) return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QString out;
  out.reserve(static_cast<qsizetype>(size / 2));
  for (std::size_t i = 0; i + 1 < size; i += 2) out += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  return out;
}

// The text cut at U+0000 into exactly `count` parts (missing ones are empty,
// the last keeps any further U+0000).
inline QStringList parts_of(const QString& text, int count) {
  QStringList parts;
  QString rest = text;
  for (int i = 0; i + 1 < count; ++i) {
    const qsizetype cut = rest.indexOf(QChar(0));
    if (cut < 0) {
      parts << rest;
      rest.clear();
      continue;
    }
    parts << rest.left(cut);
    rest = rest.mid(cut + 1);
  }
  parts << rest;
  return parts;
}

// A property of the program that an input broke: the fuzzer stops here and
// keeps the input.
[[noreturn]] inline void broken(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

}  // namespace fuzz
