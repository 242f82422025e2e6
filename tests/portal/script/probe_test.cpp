// The probe tag format and the probes' page code.
#include "portal/script/probe.h"

#include <gtest/gtest.h>

namespace {

// The tag has the form msg_<slot>_obj_<token>. Parsing gives back the slot as an int and the kind
// and token as text.
TEST(Probe, TagCarriesSlotAndToken) {
  EXPECT_EQ(probe::probe_tag(3, 41), "msg_3_obj_41");
  const auto parsed = probe::parse_probe_tag("msg_3_obj_41");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->slot, 3);
  EXPECT_EQ(parsed->kind, "obj");
  EXPECT_EQ(parsed->token, "41");
}

// Rejected tags include other kinds, a slot that is not a number, a missing token, an extra part
// and the empty string.
TEST(Probe, OtherTagsAreNoProbeTags) {
  for (const char* tag : {"msg_3_oc_41", "match_3_mat_", "msg_x_obj_1", "msg_3_obj", "msg_3_obj_1_2", "", "obj"})
    EXPECT_FALSE(probe::parse_probe_tag(tag)) << tag;
}

// A leading * means a lookup by id with the star dropped; anything else is a selector. Double
// quotes are escaped, while single quotes are kept as they are.
TEST(Probe, LookupByIdOrSelectorWithEncodedText) {
  EXPECT_EQ(probe::element_lookup("*loginBox"), "document.getElementById(\"loginBox\")");
  EXPECT_EQ(probe::element_lookup("#loginBox"), "document.querySelector(\"#loginBox\")");
  EXPECT_EQ(probe::element_lookup("*it's"), "document.getElementById(\"it's\")");
  EXPECT_EQ(probe::element_lookup("a[title=\"x\"]"), "document.querySelector(\"a[title=\\\"x\\\"]\")");
}

// The content probe handles a SELECT with more than one option apart from other elements, which
// are read through textContent.
TEST(Probe, CodeAnswersUnderItsTag) {
  const QString element = probe::element_probe("#a", "msg_1_obj_9");
  EXPECT_TRUE(element.startsWith("(function () { var x = document.querySelector(\"#a\");"));
  EXPECT_TRUE(element.endsWith("myextension.sendresulttobrowser(testhtml, \"msg_1_obj_9\"); })();"));
  const QString content = probe::content_probe("*m", "msg_1_obj_9");
  EXPECT_TRUE(content.contains("x.tagName == \"SELECT\""));
  EXPECT_TRUE(content.contains("x.options.length > 1"));
  EXPECT_TRUE(content.contains("x.textContent"));
}

}  // namespace
