/*
 * Turns frames into bytes and cuts them back out of a connection's byte stream. encode_frame
 * writes the 20-byte header and appends the payload. FrameReader buffers what arrives and hands
 * out one whole frame per next call, keeping the rest for the following call. A header that fails
 * any check latches the reader broken.
 */
#include "platform/copydata_frame.h"

#include <QtEndian>
#include <cstring>

namespace platform {

namespace {

constexpr char kMagic[4] = {'C', 'P', 'D', '1'};
constexpr int kAckSize = 8;

bool known_kind(quint8 kind) { return kind >= 1 && kind <= 3; }

}  // namespace

QByteArray encode_frame(const CopyDataFrame& frame) {
  // The buffer starts zeroed, so the three padding bytes after the kind stay 0 as next requires; a
  // copy-data frame with 3 payload bytes comes out 23 bytes long.
  QByteArray out(kFrameHeaderSize, '\0');
  char* p = out.data();
  std::memcpy(p, kMagic, 4);
  p[4] = static_cast<char>(frame.kind);
  qToLittleEndian<quint64>(frame.dw_data, p + 8);
  qToLittleEndian<quint32>(static_cast<quint32>(frame.data.size()), p + 16);
  out += frame.data;
  return out;
}

CopyDataFrame copy_data_frame(quint64 dw_data, const QByteArray& data) {
  return {FrameKind::CopyData, dw_data, data};
}

CopyDataFrame ack_frame(quint64 result) {
  QByteArray data(kAckSize, '\0');
  qToLittleEndian<quint64>(result, data.data());
  return {FrameKind::Ack, 0, data};
}

CopyDataFrame hello_frame(const QString& title) { return {FrameKind::Hello, 0, utf16le_bytes(title)}; }

QString greeting_title(const CopyDataFrame& hello) { return utf16le_text(hello.data).left(kGreetingMaxChars); }

QByteArray utf16le_bytes(const QString& text) {
  QByteArray out(text.size() * 2, '\0');
  // Each UTF-16 code unit becomes two bytes, low byte first; a surrogate pair is written as its
  // two units.
  for (qsizetype i = 0; i < text.size(); ++i) qToLittleEndian<quint16>(text[i].unicode(), out.data() + 2 * i);
  return out;
}

QString utf16le_text(const QByteArray& data) {
  // Integer division drops an odd last byte: 5 bytes give 2 characters.
  const qsizetype units = data.size() / 2;
  QString text(units, Qt::Uninitialized);
  for (qsizetype i = 0; i < units; ++i) text[i] = QChar(qFromLittleEndian<quint16>(data.constData() + 2 * i));
  return text;
}

void FrameReader::append(const QByteArray& bytes) {
  // Once broken, incoming bytes are discarded, so next keeps answering Broken.
  if (!broken_) buffer_ += bytes;
}

FrameReader::Result FrameReader::next(CopyDataFrame* out) {
  if (broken_) return Result::Broken;
  // With fewer than 20 bytes only the magic can be checked, over as many of its 4 bytes as have
  // arrived; with none, the empty compare matches and more is awaited.
  if (buffer_.size() < kFrameHeaderSize) {
    // A wrong magic is seen as soon as its bytes are there.
    if (std::memcmp(buffer_.constData(), kMagic, static_cast<size_t>(qMin<qsizetype>(buffer_.size(), 4))) != 0) {
      broken_ = true;
      buffer_.clear();
      return Result::Broken;
    }
    return Result::NeedMore;
  }
  const char* p = buffer_.constData();
  const quint8 kind = static_cast<quint8>(p[4]);
  const quint32 size = qFromLittleEndian<quint32>(p + 16);
  // The size is checked against the cap before any payload is awaited, so an oversized frame
  // breaks the stream without waiting for its bytes.
  const bool bad = std::memcmp(p, kMagic, 4) != 0 || !known_kind(kind) || p[5] != 0 || p[6] != 0 || p[7] != 0 ||
                   size > kCopyDataMaxBytes ||
                   (static_cast<FrameKind>(kind) == FrameKind::Ack && size != kAckSize);
  if (bad) {
    broken_ = true;
    buffer_.clear();
    return Result::Broken;
  }
  if (buffer_.size() < kFrameHeaderSize + static_cast<qsizetype>(size)) return Result::NeedMore;
  out->kind = static_cast<FrameKind>(kind);
  out->dw_data = qFromLittleEndian<quint64>(p + 8);
  out->data = buffer_.mid(kFrameHeaderSize, size);
  // Only this frame's bytes leave the buffer; any that follow stay for the next call.
  buffer_.remove(0, kFrameHeaderSize + size);
  return Result::Frame;
}

}  // namespace platform
