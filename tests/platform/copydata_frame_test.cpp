/*
 * Checks the frame codec: frames encoded with encode_frame and fed to FrameReader one byte at a
 * time come back unchanged. Any malformed header puts the reader into a broken state it never
 * leaves. The UTF-16LE text helpers and the greeting title cap are tested at their edges, and
 * header builds raw headers by hand so each field can be made wrong on its own.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QtEndian>

#include "platform/copydata_frame.h"

using platform::CopyDataFrame;
using platform::FrameKind;
using platform::FrameReader;

namespace {

// Lays out the header field by field: four magic bytes, the kind, two zero bytes and a padding
// byte, then a little-endian 64-bit value fixed at 1 and a little-endian 32-bit size, twenty bytes
// in all.
QByteArray header(char kind, quint32 size, const QByteArray& magic = "CPD1", char pad = 0) {
  QByteArray h = magic;
  h += kind;
  h += QByteArray(2, '\0') + pad;
  QByteArray numbers(12, '\0');
  qToLittleEndian<quint64>(1, numbers.data());
  qToLittleEndian<quint32>(size, numbers.data() + 8);
  return h + numbers;
}

}  // namespace

TEST(CopyDataFrame, EveryKindSurvivesTheWireEvenByteByByte) {
  // The last frame holds exactly kCopyDataMaxBytes, which must still be accepted.
  const QList<CopyDataFrame> frames{platform::copy_data_frame(1, platform::utf16le_bytes("Kowalski|Jan|Łódź")),
                                    platform::copy_data_frame(7, QByteArray(1, '\0')), platform::ack_frame(),
                                    platform::hello_frame("Brisko [Agencja]"),
                                    platform::copy_data_frame(1, QByteArray(platform::kCopyDataMaxBytes, 'x'))};
  QByteArray wire;
  for (const CopyDataFrame& f : frames) wire += platform::encode_frame(f);
  // Pins the exact wire bytes of one frame, so any change to the layout shows up here.
  EXPECT_EQ(platform::encode_frame(frames[1]).toHex(), "4350443101000000070000000000000001000000" "00");

  FrameReader reader;
  QList<CopyDataFrame> got;
  // Single-byte appends make the reader keep partial headers and bodies across calls, and the
  // inner loop drains whatever has become complete.
  for (char byte : wire) {
    reader.append(QByteArray(1, byte));
    CopyDataFrame f;
    while (reader.next(&f) == FrameReader::Result::Frame) got << f;
  }
  EXPECT_EQ(got, frames);
  EXPECT_FALSE(reader.broken());
  // The title written into the hello frame reads back unchanged.
  EXPECT_EQ(platform::greeting_title(got[3]), "Brisko [Agencja]");
}

namespace {
struct BrokenCase {
  const char* what;
  QByteArray bytes;
};

class BrokenFrame : public ::testing::TestWithParam<BrokenCase> {};
}  // namespace

TEST_P(BrokenFrame, BreaksTheStreamForGood) {
  FrameReader reader;
  reader.append(GetParam().bytes);
  CopyDataFrame f;
  // The first call on bad bytes already reports Broken.
  EXPECT_EQ(reader.next(&f), FrameReader::Result::Broken);
  // A good frame after it is never delivered.
  reader.append(platform::encode_frame(platform::copy_data_frame(1, "ok")));
  // Once broken, the reader stays broken whatever is appended.
  EXPECT_EQ(reader.next(&f), FrameReader::Result::Broken);
}

// A single wrong first byte is refused at once, without waiting for a full header, and an
// acknowledgement with a size of 4 is refused.
INSTANTIATE_TEST_SUITE_P(
    Frames, BrokenFrame,
    ::testing::Values(BrokenCase{"wrong magic at once", "X"}, BrokenCase{"wrong magic", header(1, 0, "CPD2")},
                      BrokenCase{"unknown kind", header(4, 0)}, BrokenCase{"kind zero", header(0, 0)},
                      BrokenCase{"padding not zero", header(1, 0, "CPD1", 1)},
                      // refused from its header, before the bytes are there
                      BrokenCase{"above the cap", header(1, platform::kCopyDataMaxBytes + 1)},
                      BrokenCase{"acknowledgement of another size", header(2, 4) + "\0\0\0\0"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
      // Test names may not hold spaces, so they become underscores.
      QString name = QString::fromLatin1(info.param.what);
      name.replace(' ', '_');
      return name.toStdString();
    });

TEST(CopyDataFrame, TextIsHalfTheBytesWithAnOddByteDropped) {
  QByteArray bytes = platform::utf16le_bytes(QStringLiteral("Żółw"));
  // Each of the four characters takes two bytes, giving 8.
  EXPECT_EQ(bytes.size(), 8);
  EXPECT_EQ(platform::utf16le_text(bytes), QStringLiteral("Żółw"));
  // A trailing odd byte is dropped.
  EXPECT_EQ(platform::utf16le_text(bytes + 'x'), QStringLiteral("Żółw"));
  // One byte is less than a character, so the text is empty.
  EXPECT_EQ(platform::utf16le_text(QByteArray(1, '\0')), QString());
  // Two zero bytes give one NUL character, kept instead of taken as a terminator.
  EXPECT_EQ(platform::utf16le_text(QByteArray(2, '\0')), QString(1, QChar(0)));
  // A 300-character title is cut to kGreetingMaxChars.
  EXPECT_EQ(platform::greeting_title(platform::hello_frame(QString(300, 'a'))).size(), platform::kGreetingMaxChars);
}
