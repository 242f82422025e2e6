// The acknowledgement and the sender's giving up, on a connected pair of
// local stream sockets: whichever comes first decides, and both programs see
// the same outcome.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/copydata_frame.h"
#include "platform/copydata_handover.h"

namespace {

enum class Order { AcknowledgedFirst, WithdrawnFirst, SenderGone };

struct HandoverCase {
  const char* name;
  Order order;
  bool taken;          // the receiver's acknowledgement was queued
  bool sender_has_it;  // the sender read it when it gave up
};

class CopyDataHandover : public ::testing::TestWithParam<HandoverCase> {};

}  // namespace

TEST_P(CopyDataHandover, ReceiverAndSenderAgree) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  const int sender = pair[0];
  const int receiver = pair[1];
  bool taken = false;
  QByteArray seen;
  switch (GetParam().order) {
    case Order::AcknowledgedFirst:
      taken = platform::send_acknowledgement(receiver);
      seen = platform::withdraw(sender);
      break;
    case Order::WithdrawnFirst:
      seen = platform::withdraw(sender);
      taken = platform::send_acknowledgement(receiver);
      break;
    case Order::SenderGone:
      close(sender);
      taken = platform::send_acknowledgement(receiver);
      break;
  }
  if (GetParam().order != Order::SenderGone) close(sender);
  close(receiver);
  EXPECT_EQ(taken, GetParam().taken);
  EXPECT_EQ(seen == platform::encode_frame(platform::ack_frame()), GetParam().sender_has_it);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, CopyDataHandover,
    ::testing::Values(HandoverCase{"AcknowledgedBeforeTheSenderGaveUp", Order::AcknowledgedFirst, true, true},
                      HandoverCase{"AcknowledgedAfterTheSenderGaveUp", Order::WithdrawnFirst, false, false},
                      HandoverCase{"AcknowledgedAfterTheSenderLeft", Order::SenderGone, false, false}),
    [](const ::testing::TestParamInfo<HandoverCase>& info) { return std::string(info.param.name); });

TEST(CopyDataHandover, SenderThatNeverReadsRunsOutOfRoomForAcknowledgements) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  // Far more than any socket buffer holds; the receiver must not block on it.
  int queued = 0;
  while (queued < 1000000 && platform::send_acknowledgement(pair[1])) ++queued;
  EXPECT_LT(queued, 1000000);
  close(pair[0]);
  close(pair[1]);
}
