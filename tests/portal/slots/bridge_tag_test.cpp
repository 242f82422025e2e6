/*
 * Checks parse_bridge_tag against a table where each row gives a tag and the word, optional n,
 * kind and k the parser must return. The rows spell out the grammar by example: the word is a
 * case-sensitive prefix ("msgfoo" is still Msg, "Msg" is Other), and a Match tag yields no kind or
 * k. An n that is empty, not all digits, negative, holds a space or overflows int comes back
 * empty. A missing or non-numeric k reads as 0, and text after k is ignored.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "portal/slots/bridge_tag.h"

using portal::BridgeTag;
using portal::parse_bridge_tag;

TEST(BridgeTagGrammar, Table) {
  struct Case {
    QString tag;
    BridgeTag::Word word;
    std::optional<int> n;
    QString kind;
    int k;
  };
  const std::vector<Case> cases = {
      {"msg_3_oc_12", BridgeTag::Word::Msg, 3, "oc", 12},
      {"msg_1_mdlallianz_4", BridgeTag::Word::Msg, 1, "mdlallianz", 4},
      {"match_2_mat_", BridgeTag::Word::Match, 2, "", 0},
      {"matchbox_7_x", BridgeTag::Word::Match, 7, "", 0},
      {"msgfoo_3_oc_1", BridgeTag::Word::Msg, 3, "oc", 1},
      {"msg_3_oc", BridgeTag::Word::Msg, 3, "oc", 0},          // missing k
      {"msg_3_oc_x", BridgeTag::Word::Msg, 3, "oc", 0},        // k not a number
      {"msg_3_oc_12_extra", BridgeTag::Word::Msg, 3, "oc", 12},
      {"msg__oc_1", BridgeTag::Word::Msg, std::nullopt, "oc", 1},
      {"msg_x3_oc_1", BridgeTag::Word::Msg, std::nullopt, "oc", 1},
      {"msg_3 _oc_1", BridgeTag::Word::Msg, std::nullopt, "oc", 1},
      {"msg_-3_oc_1", BridgeTag::Word::Msg, std::nullopt, "oc", 1},
      {"msg_99999999999_oc_1", BridgeTag::Word::Msg, std::nullopt, "oc", 1},
      {"msg", BridgeTag::Word::Msg, std::nullopt, "", 0},
      {"Msg_3_oc_1", BridgeTag::Word::Other, std::nullopt, "", 0},
      {"mat_3", BridgeTag::Word::Other, std::nullopt, "", 0},
      {"", BridgeTag::Word::Other, std::nullopt, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag.toStdString());
    const BridgeTag t = parse_bridge_tag(c.tag);
    EXPECT_EQ(t.word, c.word);
    // n is a std::optional, so a std::nullopt row requires that no number was read, which is
    // stricter than reading 0.
    EXPECT_EQ(t.n, c.n);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.k, c.k);
  }
}
