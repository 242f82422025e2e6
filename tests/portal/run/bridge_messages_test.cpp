/*
 * Checks how page-bridge messages become changes in a SlotTable plus a set of effect flags.
 * apply_bridge_message is tested as a plain function: a tag shaped like msg_3_oc_12 and a value
 * either update one slot's fields or are dropped, and the returned BridgeEffects tells the caller
 * what to do next. BridgeMessages wraps that function and turns the effects into Qt signals that
 * carry the slot number; it can also emit probe answers instead of storing them.
 * write_last_premium keeps the newest premium text in an ini file and leaves the file's other
 * sections alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "portal/run/bridge_messages.h"
#include "portal/slots/run_slot.h"
#include "platform/ini_file.h"
#include "support/temp_folder.h"

using portal::BridgeEffects;

namespace {

// Fixture in which every live slot carries marker values: id 100 + n, kom "before" and step -1.
// Any field a message writes therefore shows up as a change against these markers.
struct Table {
  std::unique_ptr<SlotTable> t = std::make_unique<SlotTable>();
  Table() {
    // Slots 1 to 29 are live, so the cases use slots 0 and 30 as the out-of-range neighbours that
    // must be dropped.
    t->ile_aa = 29;
    for (int n = 1; n <= 29; ++n) {
      t->aa[n].id = 100 + n;
      t->aa[n].kom = "before";
      t->aa[n].step = -1;
    }
  }
  aa_rec& operator[](int n) { return t->aa[n]; }
};

}  // namespace

// Each case sends one tag and value to a fresh Table. It then checks the four effect flags, four
// fields of one slot and that no other slot changed. For dropped messages the slot column points
// at the nearest live slot (1 for slot 0, 29 for slot 30), which shows that the edge slot was not
// written in place of the named one.
TEST(BridgeMessage, EffectsTable) {
  struct Case {
    const char* name;
    QString tag;
    QString value;
    int slot;            // slot to look at
    bool handled;
    bool set_auto;
    bool timer;
    bool clear_wait;
    // -1 means the step must keep the fixture's value.
    int step;            // expected step of `slot`
    QString kom;         // expected kom of `slot`
    QString kwota_oc;
    QString objwait;
  };
  const QString amount = QStringLiteral("1 234,56 zł");
  // Notable rows: a "none" value sets clear_set_auto_wait even for slot 0, yet writes nothing. A
  // match tag returns handled false but still starts the slot timer and stores its value, even an
  // empty one, in kom. "rok" sets the step and leaves kom alone. A tag with no last part sets step
  // 0. A tag whose first word is not msg or match is ignored.
  const std::vector<Case> cases = {
      {"first premium", "msg_3_oc_12", amount, 3, true, false, false, false, 12, "before", amount, ""},
      {"none on a valid slot", "msg_3_mar_1", "none", 3, true, false, false, true, -1, "before", "", ""},
      {"none on an invalid slot", "msg_0_mar_1", "none", 1, true, false, false, true, -1, "before", "", ""},
      {"slot 0 dropped", "msg_0_mar_1", "a|1|", 1, true, false, false, false, -1, "before", "", ""},
      {"slot 30 dropped", "msg_30_mar_1", "a|1|", 29, true, false, false, false, -1, "before", "", ""},
      {"match with empty value resumes", "match_2_mat_", "", 2, false, false, true, false, -1, "", "", ""},
      {"match stores none", "match_2_mat_", "none", 2, false, false, true, false, -1, "none", "", ""},
      {"match on slot 30", "match_30_mat_", "x", 29, false, false, false, false, -1, "before", "", ""},
      {"obj jest", "msg_4_obj_7", "jest", 4, true, false, false, false, -1, "before", "", "jest"},
      {"obj other", "msg_4_obj_7", "x", 4, true, false, false, false, -1, "before", "", ""},
      {"rok keeps kom", "msg_5_rok_3", "2020|2020|", 5, true, true, false, false, 3, "before", "", ""},
      {"make list", "msg_5_mar_1", "Audi|1|", 5, true, true, false, false, 1, "Audi|1|", "", ""},
      {"spr answer", "msg_5_spr_6", "x", 5, true, true, false, false, 6, "x", "", ""},
      {"wait answer", "msg_5_wait_8", "", 5, true, true, false, false, 8, "", "", ""},
      {"unknown kind only step", "msg_6_xyz_9", "v", 6, true, false, false, false, 9, "before", "", ""},
      {"missing k", "msg_6_spr", "v", 6, true, true, false, false, 0, "v", "", ""},
      {"test only step", "msg_6_test_2", "dev", 6, true, false, false, false, 2, "before", "", ""},
      {"other word ignored", "hello_3_oc_1", "1", 3, false, false, false, false, -1, "before", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table table;
    const BridgeEffects e = portal::apply_bridge_message(*table.t, c.tag, c.value);
    EXPECT_EQ(e.handled, c.handled);
    EXPECT_EQ(e.call_set_auto, c.set_auto);
    EXPECT_EQ(e.start_slot_timer, c.timer);
    EXPECT_EQ(e.clear_set_auto_wait, c.clear_wait);
    EXPECT_EQ(table[c.slot].step, c.step);
    EXPECT_EQ(table[c.slot].kom, c.kom);
    EXPECT_EQ(table[c.slot].kwota_oc, c.kwota_oc);
    EXPECT_EQ(table[c.slot].objwait, c.objwait);
    // No message touches any other slot.
    for (int n = 1; n <= 29; ++n) {
      if (n == c.slot) continue;
      EXPECT_EQ(table[n].kom, "before") << n;
      EXPECT_EQ(table[n].step, -1) << n;
    }
  }
}

// Each premium kind writes only its own field: oc and woc go to kwota_oc, 2oc and w2oc to
// kwota2_oc, 3oc and w3oc to kwota3_oc. Only plain "oc" yields last_premium, so the w-prefixed
// kinds that refresh_tag builds never replace the stored last premium, and neither do the second
// and third variants.
TEST(BridgeMessage, PremiumKindsGoToTheirVariant) {
  struct Case {
    QString kind;
    // A pointer to member lets one loop check whichever field the kind targets.
    QString aa_rec::*field;
    bool last_premium;
  };
  const std::vector<Case> cases = {
      {"oc", &aa_rec::kwota_oc, true},    {"2oc", &aa_rec::kwota2_oc, false}, {"3oc", &aa_rec::kwota3_oc, false},
      {"woc", &aa_rec::kwota_oc, false},  {"w2oc", &aa_rec::kwota2_oc, false}, {"w3oc", &aa_rec::kwota3_oc, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.toStdString());
    Table table;
    // The amount holds a no-break space; the expected field is the same text, so nothing is parsed
    // or normalised at this stage.
    const BridgeEffects e = portal::apply_bridge_message(*table.t, "msg_7_" + c.kind + "_107", "1\u00a0100,00 zł");
    EXPECT_EQ(table[7].*c.field, QStringLiteral("1\u00a0100,00 zł"));
    EXPECT_EQ(table[7].step, 107);  // the insurer id lands in step, as the tag carries it
    EXPECT_EQ(table[7].match_step, 0);  // but never where the matcher stands
    EXPECT_EQ(e.last_premium.has_value(), c.last_premium);
    EXPECT_FALSE(e.call_set_auto);
    for (QString aa_rec::*other : {&aa_rec::kwota_oc, &aa_rec::kwota2_oc, &aa_rec::kwota3_oc}) {
      if (other != c.field) {
        EXPECT_TRUE((table[7].*other).isEmpty());
      }
    }
  }
}

// All messages go to slot 2 of one table in sequence, so later checks see the state left by
// earlier messages, such as ile_mdl from two messages back.
TEST(BridgeMessage, ListsFillTheirTablesAndCounts) {
  Table table;
  aa_rec& s = table[2];
  portal::apply_bridge_message(*table.t, "msg_2_mdl_2", "A|1|B|2|");
  EXPECT_EQ(s.ile_mdl, 2);
  EXPECT_EQ(s.mdl[2].idx, 2);
  // The at-sign kind keeps bars inside names ("X|Y") and fills entries without renumbering them.
  // It stores the raw value in kom and sets both step and match_step from the tag's last token, 3.
  portal::apply_bridge_message(*table.t, "msg_2_mdlallianz_3", "X|Y@7@Z@8@");
  EXPECT_EQ(s.ile_mdl, 2);
  EXPECT_EQ(s.mdl[1].n, "X|Y");
  EXPECT_EQ(s.mdl[1].v, "7");
  EXPECT_EQ(s.kom, "X|Y@7@Z@8@");
  EXPECT_EQ(s.step, 3);
  EXPECT_EQ(s.match_step, 3);

  QString versions;
  // 600 entries against a list that holds 512: the count stops at the capacity instead of
  // overflowing.
  for (int i = 0; i < 600; ++i) versions += QStringLiteral("w%1|%1|").arg(i);
  portal::apply_bridge_message(*table.t, "msg_2_wer_4", versions);
  EXPECT_EQ(s.ile_Wer, 512);
  portal::apply_bridge_message(*table.t, "msg_2_pal_5", "benzyna|1|diesel|2|");
  portal::apply_bridge_message(*table.t, "msg_2_poj_6", "1.6|16|");
  portal::apply_bridge_message(*table.t, "msg_2_drz_7", "3|3|5|5|4|4|");
  // An empty value resets the count to 0.
  portal::apply_bridge_message(*table.t, "msg_2_nad_8", "");
  EXPECT_EQ(s.ile_pal, 2);
  EXPECT_EQ(s.ile_poj, 1);
  EXPECT_EQ(s.ile_drz, 3);
  EXPECT_EQ(s.ile_nad, 0);
  EXPECT_EQ(s.pal[2].n, "diesel");
}

// Each effect becomes exactly one signal with the slot taken from the tag. The mar list fires
// matcher_answer(3). The match reply returns false but fires slot_timer_wanted(2). Only "oc" fires
// premium_read, "2oc" does not. "none" fires list_not_found, the test kind fires test_text_sent,
// and an unparsable tag returns false with no signal.
TEST(BridgeMessages, EffectsAreToldOnceWithTheSlot) {
  Table table;
  portal::BridgeMessages bridge(*table.t);
  std::vector<int> set_auto_calls, timer_calls;
  int cleared = 0;
  QStringList premiums, tests;
  QObject::connect(&bridge, &portal::BridgeMessages::matcher_answer, [&](int n) { set_auto_calls.push_back(n); });
  QObject::connect(&bridge, &portal::BridgeMessages::slot_timer_wanted, [&](int n) { timer_calls.push_back(n); });
  QObject::connect(&bridge, &portal::BridgeMessages::list_not_found, [&] { ++cleared; });
  QObject::connect(&bridge, &portal::BridgeMessages::premium_read, [&](const QString& t) { premiums << t; });
  QObject::connect(&bridge, &portal::BridgeMessages::test_text_sent, [&](const QString& t) { tests << t; });

  // The sender ids 103 and 102 equal the fixture ids of slots 3 and 2, so each message comes from
  // the tab that owns the slot it names.
  EXPECT_TRUE(bridge.on_bridge_message(103, "msg_3_mar_1", "a|1|b|2|c|3|"));
  EXPECT_FALSE(bridge.on_bridge_message(102, "match_2_mat_", "a|1|"));
  EXPECT_TRUE(bridge.on_bridge_message(103, "msg_3_oc_103", "900 zł"));
  EXPECT_TRUE(bridge.on_bridge_message(103, "msg_3_2oc_103", "800 zł"));
  EXPECT_TRUE(bridge.on_bridge_message(103, "msg_3_mar_1", "none"));
  EXPECT_TRUE(bridge.on_bridge_message(103, "msg_3_test_1", "probe"));
  EXPECT_FALSE(bridge.on_bridge_message(103, "garbage", "x"));

  EXPECT_EQ(set_auto_calls, std::vector<int>{3});
  EXPECT_EQ(timer_calls, std::vector<int>{2});
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(premiums, QStringList{"900 zł"});
  EXPECT_EQ(tests, QStringList{"probe"});
}

// With probe_answers_elsewhere set, an obj answer is emitted as probe_answered carrying the slot,
// the kind, the tag's last token and the value, while objwait and step stay untouched. Compare the
// "obj jest" row above, where apply_bridge_message stores "jest" in objwait itself.
TEST(BridgeMessages, ProbeAnswersGoToTheWaitRulesWhenTheyAreWired) {
  Table table;
  portal::BridgeMessages bridge(*table.t, /*probe_answers_elsewhere=*/true);
  struct Answer {
    int slot;
    QString kind;
    QString token;
    QString value;
  };
  std::vector<Answer> answers;
  QObject::connect(&bridge, &portal::BridgeMessages::probe_answered,
                   [&](int n, const QString& kind, const QString& token, const QString& v) {
                     answers.push_back({n, kind, token, v});
                   });
  bridge.on_bridge_message(104, "msg_4_obj_17", "jest");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].slot, 4);
  EXPECT_EQ(answers[0].kind, "obj");
  EXPECT_EQ(answers[0].token, "17");
  EXPECT_EQ(answers[0].value, "jest");
  EXPECT_TRUE(table[4].objwait.isEmpty());  // the wait rules decide
  EXPECT_EQ(table[4].step, -1);
  // "inner" is no probe kind: like any unknown kind it only sets the step.
  bridge.on_bridge_message(104, "msg_4_inner_18", "jest");
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(table[4].step, 18);
  EXPECT_TRUE(table[4].objwait.isEmpty());
}

// The premium goes under section OC, key s, and the Wait section written beforehand must survive
// the rewrite.
TEST(BridgeMessages, LastPremiumIsKeptInWaitIni) {
  test_support::TempFolder folder;
  const QString path = folder.file("wait.ini");
  {
    platform::IniFile ini(path);
    ini.write_int("Wait", "Demo", 3);
    ASSERT_TRUE(ini.save());
  }
  EXPECT_TRUE(portal::write_last_premium(path, QStringLiteral("1 234,56 zł")));
  platform::IniFile ini(path);
  EXPECT_EQ(ini.read_string("OC", "s", ""), QStringLiteral("1 234,56 zł"));
  EXPECT_EQ(ini.read_int("Wait", "Demo", 0), 3);
  // A text the file cannot hold leaves the last one in place.
  EXPECT_FALSE(portal::write_last_premium(path, QStringLiteral("1\n200")));
  EXPECT_EQ(platform::IniFile(path).read_string("OC", "s", ""), QStringLiteral("1 234,56 zł"));
}
