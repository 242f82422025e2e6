#pragma once
#include <QString>
#include <QStringView>

// Splits rich text (RTF) into its tokens: group braces, control words with
// their numeric parameter, control symbols, hexadecimal bytes (\'hh) and
// runs of plain text. Line breaks in the source are not text and are dropped.
namespace services {

struct RtfToken {
  enum class Kind { GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text, End };
  Kind kind = Kind::End;
  QString word;          // a control word's name (letters only)
  bool has_param = false;
  int param = 0;         // clamped to the int range
  QChar symbol;          // a control symbol's character
  unsigned char byte = 0;
  QString text;
};

class RtfTokenizer {
 public:
  explicit RtfTokenizer(QStringView input) : input_(input) {}

  RtfToken next();
  // Passes over `count` characters of raw data (the bytes of \binN).
  void skip(qint64 count);
  qsizetype position() const { return pos_; }

 private:
  RtfToken control();

  QStringView input_;
  qsizetype pos_ = 0;
};

// Names longer than this are cut; the rest of the letters are passed over.
inline constexpr int kMaxRtfWordLength = 32;

}  // namespace services
