#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The copy-data exchange between this program and the sibling agency program
// travels over a local stream socket as frames. A frame carries exactly what
// a copy-data message carries (a 64-bit tag and a block of bytes), framed as
//
//   "CPD1" | kind (1 byte) | 3 zero bytes | tag (u64 LE) | size (u32 LE) | bytes
//
// Kinds: a copy-data message; the acknowledgement a receiver sends for one
// (8 bytes: the result, always 0); the greeting a program sends first on a
// connection it accepted (its title as UTF-16LE).
//
// A sender waits for the acknowledgement up to a deadline of its own; when
// that runs out it shuts the reading side of its socket before it reads
// what came. A receiver sends the acknowledgement before it acts on the
// message, and leaves the message alone when the acknowledgement cannot be
// written. So a message is taken exactly when its sender learns that it was
// (see copydata_handover.h).
namespace platform {

inline constexpr int kFrameHeaderSize = 20;
// No message of the exchange comes near this; anything larger is refused
// before its bytes are read.
inline constexpr quint32 kCopyDataMaxBytes = 64 * 1024;
// A greeting's title is read up to this many characters.
inline constexpr int kGreetingMaxChars = 254;

enum class FrameKind : quint8 { CopyData = 1, Ack = 2, Hello = 3 };

struct CopyDataFrame {
  FrameKind kind = FrameKind::CopyData;
  quint64 dw_data = 0;
  QByteArray data;

  bool operator==(const CopyDataFrame&) const = default;
};

QByteArray encode_frame(const CopyDataFrame& frame);
CopyDataFrame copy_data_frame(quint64 dw_data, const QByteArray& data);
CopyDataFrame ack_frame(quint64 result = 0);
CopyDataFrame hello_frame(const QString& title);

// The title a greeting carries, cut to kGreetingMaxChars.
QString greeting_title(const CopyDataFrame& hello);

// Text as UTF-16LE bytes, and back: `data.size() / 2` code units, an odd last
// byte dropped, no terminator expected (a zero unit is kept as it is).
QByteArray utf16le_bytes(const QString& text);
QString utf16le_text(const QByteArray& data);

// Cuts frames out of the bytes of one connection as they arrive. A bad
// header (magic, kind, padding, a size above the cap, an acknowledgement of
// the wrong size) breaks the stream for good: the connection must be closed.
class FrameReader {
 public:
  enum class Result { NeedMore, Frame, Broken };

  void append(const QByteArray& bytes);
  // The next whole frame into `out`.
  Result next(CopyDataFrame* out);
  bool broken() const { return broken_; }

 private:
  QByteArray buffer_;
  bool broken_ = false;
};

}  // namespace platform
