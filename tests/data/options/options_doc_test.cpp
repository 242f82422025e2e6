/*
 * Checks a JSON object of option members: typed reads by name, a null document for any text that
 * is not a JSON object, and setters that replace members in place or append them in the order
 * first set.
 */
#include <gtest/gtest.h>

#include "data/options/options_doc.h"

TEST(OptionsDoc, ReadsTextAndIntegerMembers) {
  OptionsDoc d = OptionsDoc::from_json_text(
      R"({"dir":"/home/jan/Dokumenty","aztec_skaner_reg":1,"n":"12","bad":"12a","empty":"",
          "flag":true,"f":1.5,"big":"2147483648","neg":"-3","sp":" 12"})");
  ASSERT_FALSE(d.is_null());
  EXPECT_EQ(d.text_of("dir"), "/home/jan/Dokumenty");
  EXPECT_EQ(d.text_of("aztec_skaner_reg"), "1");
  // An integer member reads both as an int and as its decimal text.
  EXPECT_EQ(d.int_of("aztec_skaner_reg"), 1);
  EXPECT_EQ(d.int_of("n"), 12);

  struct Case {
    const char* name;
    std::optional<int> value;
  };
  // int_of accepts only an integer, or a string that is wholly an integer within int range; "12a",
  // "", " 12", a boolean, 1.5 and 2147483648 (one past the int maximum) give nullopt, while "-3"
  // gives -3.
  const Case ints[] = {{"bad", std::nullopt},  {"empty", std::nullopt}, {"flag", std::nullopt},
                       {"f", std::nullopt},    {"big", std::nullopt},   {"neg", -3},
                       {"sp", std::nullopt},   {"missing", std::nullopt}};
  for (const Case& c : ints) EXPECT_EQ(d.int_of(c.name), c.value) << c.name;
  // A boolean member has no text form.
  EXPECT_EQ(d.text_of("flag"), std::nullopt);
  EXPECT_EQ(d.text_of("missing"), std::nullopt);
}

TEST(OptionsDoc, NullDocumentIgnoresSettersAndBrokenTextIsNull) {
  // Empty text, text that is not JSON, an array, a bare string and a truncated object all give a
  // null document.
  for (const char* text : {"", "not json", "[1,2]", "\"x\"", "{\"a\":"}) {
    OptionsDoc d = OptionsDoc::from_json_text(text);
    EXPECT_TRUE(d.is_null()) << text;
    d.set_text("a", "b");
    d.set_int("c", 1);
    EXPECT_EQ(d.text_of("a"), std::nullopt);
    // A null document ignores the setters and serializes to empty text, not "{}".
    EXPECT_EQ(d.to_json_text(), "");
  }
}

TEST(OptionsDoc, SettersReplaceInPlaceAndAppendInOrderOfFirstSetting) {
  OptionsDoc d = OptionsDoc::empty_object();
  EXPECT_EQ(d.to_json_text(), "{}");
  d.set_text("zeta", "1");
  d.set_int("aztec_skaner_reg", 1);
  d.set_text("alpha", "x");
  d.set_text("zeta", "2");
  // Setting zeta a second time replaces its value in its first position; new names are appended.
  EXPECT_EQ(d.to_json_text(), R"({"zeta":"2","aztec_skaner_reg":1,"alpha":"x"})");
  // The text survives a round trip with its order.
  EXPECT_EQ(OptionsDoc::from_json_text(d.to_json_text()).to_json_text(), d.to_json_text());
  // An integer set and read back as text.
  EXPECT_EQ(d.text_of("aztec_skaner_reg"), "1");
  // A member set as an integer can be replaced by text.
  d.set_text("aztec_skaner_reg", "Zażółć");
  EXPECT_EQ(d.text_of("aztec_skaner_reg"), "Zażółć");
}
