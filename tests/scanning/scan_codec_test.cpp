// The scanner service's wire encoding against vectors worked out once by an
// independent script, and its properties over every mask.
#include <gtest/gtest.h>

#include "data/text_routines.h"
#include "scanning/scan_codec.h"

using scanning::base64_skipping_others;
using scanning::base64_with_line_breaks;
using scanning::decode_scan_reply;
using scanning::encode_scan_command;

namespace {

struct CommandVector {
  const char* command;
  const char* body;
};

// Request mask 0xC0 turns "P", "A", "C", "H" and "X" of the first Base64
// layer into the five bytes Windows-1250 leaves undefined.
const CommandVector kCommandVectors[] = {
    {"in|(id_dev='AB12CD34EF')|",
     "y4figJTFkcWZ4oC54oChwqzCq8KYxYjigJnCrMKkxZ7EkcKu4oCY4oCi4oCwwrjFpMKrxb3igKbF\r\n"
     "pMWf4oCZ4oCg4oCZwqnFgcKwwqbCgcO9w70="},
    {"read|(id_dev='AB12CD34EF') OR (id_dev='XY98ZW76VU')|",
     "xYHCreKAk8KoxaHCiMK3xbvLh+KAlOKAmcKmxaHigKHigJPFiMKQ4oCcwqTigJrigJjFnuKApsSF\r\n"
     "4oCYxJHigJjFn8W94oCm4oCT4oChxaDEhcKrwqfigJ3FhOKAsMKn4oC54oChwqzCq8KYxYjigJnC\r\n"
     "rMKkxZ7EkcKu4oCU4oCgwqvFkcW54oCgwrDCmMW9xZ/FoeKAlOKAk+KAnMWBwrDCpsKBw73DvQ==\r\n"},
    {"del|12|", "xaHigKHigJPFgsKm4oCe4oCmxIXCpsKBw73DvQ=="},
};

}  // namespace

TEST(ScanCodec, CommandsEncodeToTheServiceBodies) {
  for (const auto& v : kCommandVectors)
    EXPECT_EQ(encode_scan_command(QByteArray(v.command), 0xC0), QByteArray(v.body)) << v.command;
}

TEST(ScanCodec, PayloadsDecodeToTheScannedText) {
  // Reply mask 0xD1 turns "A", "P", "R", "Y" and "I" into undefined bytes.
  EXPECT_EQ(decode_scan_reply("4oKsxL3CtcKD4oKs4oCe4oCUxb7CteKAlMud4oCc4oKs4oCey4figJ3igqzigKHigJzFgcK04oCZxITDosW+"
                              "4oCi4oCUwpjLm8ud4oCh4oSi4oCmxZXCkMS64oC54oCh4oCh4oCc4oKsy53FuuKAnMKD4oCh4oCh4oCc",
                              0xD1),
            QByteArray("BgQAANtYAAJDAPkx+w81HrUGOP8eUABSAEUA"));
  // Polish letters come back in Windows-1250.
  EXPECT_EQ(stream_to_text(decode_scan_reply("4oCgxL3ihKLigJTCp8Wbxb7Cq8KpwojFpeKAncSFw6LCqcKI4oCg4oKsxJvEmw==", 0xD1)),
            QStringLiteral("Zażółć|XY"));
}

TEST(ScanCodec, EveryMaskSurvivesTheCodePage) {
  // The service's decoding reverses ours for ASCII commands under any mask;
  // a code-page table that loses a byte breaks it for some mask.
  const QByteArray command = "read|(id_dev='AB12CD34EF') OR (id_dev='XY98ZW76VU')|del|12|out||";
  for (int mask = 0; mask < 256; ++mask)
    ASSERT_EQ(decode_scan_reply(encode_scan_command(command, quint8(mask)), quint8(mask)), command) << mask;
}

TEST(ScanCodec, LineBreakAfterEverySeventySixCharacters) {
  struct Case {
    int bytes;
    QList<int> line_lengths;  // characters between breaks
    bool ends_with_break;
  };
  const Case cases[] = {
      {0, {}, false},   {1, {4}, false},      {55, {76}, true},      {56, {76}, true},
      {57, {76}, true}, {58, {76, 4}, false}, {114, {76, 76}, true}, {115, {76, 76, 4}, false},
  };
  for (const auto& c : cases) {
    const QByteArray out = base64_with_line_breaks(QByteArray(c.bytes, 'x'));
    QList<int> lengths;
    for (const QByteArray& line : out.split('\n')) {
      if (line.isEmpty()) continue;
      lengths << int(line.endsWith('\r') ? line.size() - 1 : line.size());
    }
    EXPECT_EQ(lengths, c.line_lengths) << c.bytes;
    EXPECT_EQ(out.endsWith("\r\n"), c.ends_with_break) << c.bytes;
    EXPECT_EQ(base64_skipping_others(out), QByteArray(c.bytes, 'x')) << c.bytes;
  }
}

TEST(ScanCodec, DecodingSkipsWhatIsNotBase64) {
  struct Case {
    QByteArray text;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"SGVs\r\nbG8=", "Hello"},
      {"SGVsbG8", "Hello"},
      {"S G V s b G 8 =", "Hello"},
      {"SGVs=bG8=", "Hello"},  // "=" is skipped wherever it stands
      {"S", ""},
      {"!!!", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(base64_skipping_others(c.text), c.bytes) << c.text.constData();
}

TEST(ScanCodec, DamagedPayloadsGiveShortTextNotErrors) {
  EXPECT_EQ(decode_scan_reply("", 0xD1), QByteArray());
  EXPECT_LT(decode_scan_reply("<html><body>500</body></html>", 0xD1).size(), 20);
  EXPECT_EQ(decode_scan_reply(QByteArray("\xff\x00\x80", 3), 0xD1), QByteArray());
}
