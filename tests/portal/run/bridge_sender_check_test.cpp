#include "portal/run/bridge_sender_check.h"

#include <gtest/gtest.h>

#include <optional>

using portal::bridge_message_allowed;
using portal::bridge_tag_slot;

TEST(BridgeSenderCheck, SlotNamedByTheTag) {
  struct Case { const char* tag; std::optional<int> slot; };
  const Case cases[] = {
      {"msg_3_oc_12", 3},
      {"match_2_mat_", 2},
      {"msg_29_mar_1", 29},
      {"msg_0_mar_1", 0},
      {"msg_30_mar_1", 30},
      {"msgfoo_4_oc_1", 4},   // the word is only checked by its start
      {"msg_ 5 _oc_1", std::nullopt},  // a token keeps its trailing blank
      {"msg_ 5_oc_1", 5},     // the remainder is trimmed at its start
      {"msg_3", 3},
      {"msg__oc_1", std::nullopt},
      {"msg_x_oc_1", std::nullopt},
      {"msg_-3_oc_1", std::nullopt},
      {"msg", std::nullopt},
      {"other_3_oc_1", std::nullopt},
      {"Msg_3_oc_1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(bridge_tag_slot(QString::fromUtf8(c.tag)), c.slot) << c.tag;
}

TEST(BridgeSenderCheck, OnlyTheTabsOwnSlotOrNoSlotPasses) {
  struct Case { const char* tag; int tab_slot; bool allowed; };
  const Case cases[] = {
      {"msg_3_oc_12", 3, true},
      {"msg_3_oc_12", 4, false},
      {"match_2_mat_", 2, true},
      {"match_2_mat_", 1, false},
      {"msg_3_oc_12", 0, false},   // the tab's insurer has no slot
      {"msg_0_mar_1", 3, false},
      {"msg__none_1", 3, true},    // names no slot: the bridge decides
      {"hello", 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bridge_message_allowed(QString::fromUtf8(c.tag), c.tab_slot), c.allowed) << c.tag << " " << c.tab_slot;
  }
}
