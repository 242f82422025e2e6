#pragma once
#include <QByteArray>
#include <QtGlobal>

// The scanner service's wire encoding. Requests and queue payloads are
// wrapped twice in Base64 with a one-byte XOR mask between the two layers and
// a pass through the Windows-1250 code page, which is how the service and the
// phone application exchange them. It hides nothing: it is a framing, not
// encryption.
namespace scanning {

// Base64 (standard alphabet, "=" filling the last group) with CR LF after
// every 76 characters, also after a last line that is exactly 76 long.
QByteArray base64_with_line_breaks(const QByteArray& bytes);

// Base64 decoding that skips every character outside the alphabet, line
// breaks and "=" included; a last group of two or three characters gives one
// or two bytes, a lone character gives none.
QByteArray base64_skipping_others(const QByteArray& text);

// A command (Windows-1250 bytes) as the request body the service expects:
// Base64 with line breaks, every byte of that XOR `request_mask`, the result
// read as Windows-1250 text and its UTF-8 bytes once more in Base64 with
// line breaks.
QByteArray encode_scan_command(const QByteArray& command, quint8 request_mask);

// The payload of one queue entry (as sent, ASCII) back to the scanned code
// text (Windows-1250 bytes): the steps of encode_scan_command undone, with
// `reply_mask`. Damaged input gives shorter or empty text, never an error.
QByteArray decode_scan_reply(const QByteArray& payload, quint8 reply_mask);

}  // namespace scanning
