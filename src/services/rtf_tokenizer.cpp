/*
 * Turns RTF text into tokens one call at a time: next scans from pos_ and hands whatever follows a
 * backslash to control, which reads a hex byte, a control symbol or a control word with an
 * optional signed parameter. pos_ is the only state and only moves forward, so tokens come out in
 * input order, and skip lets a caller jump over raw \binN data between calls. At the end of the
 * input next returns the default End token.
 */
#include "services/rtf_tokenizer.h"

#include <algorithm>
#include <limits>

#include "platform/decimal_digits.h"

namespace services {

namespace {

bool is_ascii_letter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Gives the value of one hexadecimal digit in either case, or -1 for any other character, which
// lets control reject a malformed \'hh.
int hex_value(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

}  // namespace

RtfToken RtfTokenizer::next() {
  RtfToken token;
  const qsizetype n = input_.size();
  while (pos_ < n) {
    const QChar c = input_[pos_];
    if (c == u'{') {
      ++pos_;
      token.kind = RtfToken::Kind::GroupStart;
      return token;
    }
    if (c == u'}') {
      ++pos_;
      token.kind = RtfToken::Kind::GroupEnd;
      return token;
    }
    if (c == u'\\') return control();
    // Line breaks between tokens are dropped rather than returned, so a break on its own never
    // yields an empty Text token.
    if (c == u'\r' || c == u'\n') {
      ++pos_;
      continue;
    }
    token.kind = RtfToken::Kind::Text;
    // A text run goes up to the next brace or backslash; line breaks inside it are consumed but
    // left out of the text.
    while (pos_ < n) {
      const QChar t = input_[pos_];
      if (t == u'{' || t == u'}' || t == u'\\') break;
      if (t != u'\r' && t != u'\n') token.text.append(t);
      ++pos_;
    }
    return token;
  }
  return token;  // End
}

RtfToken RtfTokenizer::control() {
  RtfToken token;
  const qsizetype n = input_.size();
  ++pos_;  // the backslash
  // Returns the default token of kind End with pos_ now equal to the input size, so the next call
  // also gives End.
  if (pos_ >= n) return token;  // a lone backslash at the end: nothing more
  const QChar c = input_[pos_];
  if (c == u'\'') {
    ++pos_;
    // Both digits are checked before either is consumed: for \'4 followed by z only the quote is
    // taken, and 4z comes back as text.
    const int high = pos_ < n ? hex_value(input_[pos_]) : -1;
    const int low = pos_ + 1 < n ? hex_value(input_[pos_ + 1]) : -1;
    if (high < 0 || low < 0) {
      // Not a byte after all: treated as the symbol, the rest as text.
      token.kind = RtfToken::Kind::ControlSymbol;
      token.symbol = u'\'';
      return token;
    }
    pos_ += 2;
    token.kind = RtfToken::Kind::HexByte;
    // Example: \'e9 gives 14 * 16 + 9 = 233.
    token.byte = static_cast<unsigned char>(high * 16 + low);
    return token;
  }
  if (!is_ascii_letter(c)) {
    ++pos_;
    token.kind = RtfToken::Kind::ControlSymbol;
    token.symbol = c;
    return token;
  }
  token.kind = RtfToken::Kind::ControlWord;
  while (pos_ < n && is_ascii_letter(input_[pos_])) {
    // Letters past the 32nd are consumed but not stored, so an overlong name still ends at the
    // first non-letter.
    if (token.word.size() < kMaxRtfWordLength) token.word.append(input_[pos_]);
    ++pos_;
  }
  bool negative = false;
  // A minus counts only when a digit follows it; otherwise it stays in the input and comes back as
  // text.
  if (pos_ + 1 < n && input_[pos_] == u'-' && platform::is_ascii_digit(input_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  if (pos_ < n && platform::is_ascii_digit(input_[pos_])) {
    // A parameter beyond the int range stays at its limit.
    constexpr quint64 kLimit = static_cast<quint64>(std::numeric_limits<int>::max()) + 1;
    qsizetype count = 0;
    // The cap of one above int max lets -2147483648 keep its exact magnitude; the clamp then
    // brings a positive 2147483648 down to 2147483647.
    const qint64 magnitude = static_cast<qint64>(platform::read_digits(input_.mid(pos_), kLimit, &count));
    pos_ += count;
    token.has_param = true;
    token.param = static_cast<int>(std::clamp<qint64>(negative ? -magnitude : magnitude,
                                                      std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
  }
  // One blank ends a control word and belongs to it.
  if (pos_ < n && input_[pos_] == u' ') ++pos_;
  return token;
}

void RtfTokenizer::skip(qint64 count) {
  if (count <= 0) return;
  // The remaining length is compared before adding, so a huge \binN count cannot overflow pos_ and
  // stops at the end of the input.
  pos_ = count >= input_.size() - pos_ ? input_.size() : pos_ + static_cast<qsizetype>(count);
}

}  // namespace services
