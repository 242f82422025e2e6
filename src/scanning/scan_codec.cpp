/*
 * Implements the service's two-layer Base64 framing: encode_scan_command wraps a command, and
 * decode_scan_reply unwraps a payload with the lenient decoder, which ignores line breaks, padding
 * and stray characters.
 */
#include "scanning/scan_codec.h"

#include "data/text_routines.h"

namespace scanning {

namespace {

constexpr int kLineLength = 76;

// The value of a Base64 character; -1 for anything else.
int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

QByteArray xor_bytes(QByteArray bytes, quint8 mask) {
  for (char& b : bytes) b = static_cast<char>(static_cast<quint8>(b) ^ mask);
  return bytes;
}

// Bytes read as Windows-1250 text, that text as UTF-8.
QByteArray cp1250_to_utf8(const QByteArray& bytes) { return stream_to_text(bytes).toUtf8(); }

// UTF-8 bytes read as text, that text as Windows-1250.
QByteArray utf8_to_cp1250(const QByteArray& bytes) { return text_to_cp1250(QString::fromUtf8(bytes)); }

}  // namespace

QByteArray base64_with_line_breaks(const QByteArray& bytes) {
  const QByteArray plain = bytes.toBase64();
  QByteArray out;
  out.reserve(plain.size() + plain.size() / kLineLength * 2 + 2);
  for (qsizetype at = 0; at < plain.size(); at += kLineLength) {
    const QByteArray line = plain.mid(at, kLineLength);
    out += line;
    // A shorter last line ends without CR LF, while 152 characters give two full lines, each
    // followed by CR LF.
    if (line.size() == kLineLength) out += "\r\n";
  }
  return out;
}

QByteArray base64_skipping_others(const QByteArray& text) {
  QByteArray out;
  out.reserve(text.size() * 3 / 4);
  quint32 bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = base64_value(c);
    if (v < 0) continue;
    // Four 6-bit values fill 24 bits, which split into three bytes.
    bits = (bits << 6) | static_cast<quint32>(v);
    if (++count == 4) {
      out.append(static_cast<char>((bits >> 16) & 0xFF));
      out.append(static_cast<char>((bits >> 8) & 0xFF));
      out.append(static_cast<char>(bits & 0xFF));
      bits = 0;
      count = 0;
    }
  }
  // In a leftover group, 2 characters carry 12 bits, whose top 8 make one byte; 3 characters carry
  // 18 bits and give two bytes; a single character's 6 bits make no byte.
  if (count == 2) {
    out.append(static_cast<char>((bits >> 4) & 0xFF));
  } else if (count == 3) {
    out.append(static_cast<char>((bits >> 10) & 0xFF));
    out.append(static_cast<char>((bits >> 2) & 0xFF));
  }
  return out;
}

QByteArray encode_scan_command(const QByteArray& command, quint8 request_mask) {
  // The mask goes on the inner Base64 text, and those bytes are then read as Windows-1250, so the
  // outer layer carries UTF-8.
  const QByteArray masked = xor_bytes(base64_with_line_breaks(command), request_mask);
  return base64_with_line_breaks(cp1250_to_utf8(masked));
}

QByteArray decode_scan_reply(const QByteArray& payload, quint8 reply_mask) {
  // The outer layer's UTF-8 is turned back into Windows-1250 bytes before the mask comes off; the
  // inner decoding is likewise read as UTF-8 and given back as Windows-1250.
  const QByteArray masked = utf8_to_cp1250(base64_skipping_others(payload));
  return utf8_to_cp1250(base64_skipping_others(xor_bytes(masked, reply_mask)));
}

}  // namespace scanning
