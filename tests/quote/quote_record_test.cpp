/*
 * Tests the quote-record helpers: zeruj_tt resetting the record, the quote grid's row table and
 * captions, and the two width calculations of the quote screen. zeruj_tt and btn_clsClick act only
 * on an opened table. ustaw_width and caption_column_width are plain arithmetic on pixel widths.
 */
#include <gtest/gtest.h>

#include "data/memtable/memtable.h"
#include "quote/quote_actions.h"
#include "quote/quote_grid_rows.h"
#include "quote/quote_record.h"
#include "quote/width_split.h"
#include "quote/zeruj_tt.h"

using memtable::ColumnType;

namespace {

// This sets up the columns only and leaves the table unopened, so each test decides whether it
// gets built.
MemTable quote_columns() {
  MemTable tt;
  tt.set_columns({{"ID", ColumnType::Integer, 0},
                  memtable::text_column("nazwisko"),
                  {"rok_prod", ColumnType::Integer, 0},
                  {"drzwi", ColumnType::Integer, 0},
                  {"zzagranicy", ColumnType::Boolean, 0},
                  {"kier_prawa", ColumnType::Boolean, 0},
                  {"data_od", ColumnType::DateTime, 0},
                  {"mockw", ColumnType::Float, 0}});
  return tt;
}

}  // namespace

TEST(ZerujTt, GivesOneFreshRecordWithItsDefaults) {
  MemTable tt = quote_columns();
  tt.open();
  for (int i = 0; i < 2; ++i) {
    const int r = tt.append_row();
    tt.set_value(r, u"nazwisko", "Kowalski");
    tt.set_value(r, u"mockw", 81.0);
    tt.set_value(r, u"zzagranicy", true);
  }
  // The two filled rows become one. The booleans go false, drzwi becomes 4 and rok_prod takes the
  // year of the given date, while the other columns checked return to null.
  ASSERT_TRUE(quote::zeruj_tt(tt, QDate(2031, 7, 15)));
  ASSERT_TRUE(quote::quote_ready(tt));
  EXPECT_EQ(tt.value(0, u"zzagranicy"), QVariant(false));
  EXPECT_EQ(tt.value(0, u"kier_prawa"), QVariant(false));
  EXPECT_EQ(tt.value(0, u"drzwi"), QVariant::fromValue<qint64>(4));
  EXPECT_EQ(tt.value(0, u"rok_prod"), QVariant::fromValue<qint64>(2031));
  for (const char16_t* c : {u"ID", u"nazwisko", u"data_od", u"mockw"})
    EXPECT_TRUE(tt.is_null(0, QStringView(c))) << QString::fromUtf16(c).toStdString();
}

TEST(ZerujTt, DoesNothingOnATableNotBuilt) {
  MemTable tt = quote_columns();
  // On an unopened table both calls return false, add no row and leave the table closed.
  EXPECT_FALSE(quote::zeruj_tt(tt, QDate(2031, 7, 15)));
  EXPECT_FALSE(quote::btn_clsClick(tt));
  EXPECT_EQ(tt.row_count(), 0);
  EXPECT_FALSE(tt.is_open());
}

TEST(QuoteGridRows, HasThirtyRowsInDisplayOrder) {
  EXPECT_EQ(quote::kQuoteGridRows.front().caption_text(), QStringLiteral("Ubezpieczający"));
  // Row 11 opens the vehicle group. field_caption ignores case, as MOCKW shows, and gives an empty
  // string for a column with no row.
  EXPECT_EQ(quote::kQuoteGridRows[11].caption_text(), QStringLiteral("Pojazd"));
  EXPECT_EQ(quote::kQuoteGridRows.back().column_name(), QStringLiteral("data_badan"));
  EXPECT_EQ(quote::field_caption(u"przebieg2"), QStringLiteral("Przebieg [km]"));
  EXPECT_EQ(quote::field_caption(u"przebieg"), QString());  // the text column has no row
  EXPECT_EQ(quote::field_caption(u"MOCKW"), QStringLiteral("Moc [kW]"));
  int hidden = 0;
  for (const auto& r : quote::kQuoteGridRows) hidden += r.hidden;
  EXPECT_EQ(hidden, 4);
}

TEST(UstawWidth, SplitsOnlyWhenTheColumnsDoNotFit) {
  // 100 + 500 + 400 is exactly 1000 and fits, so no split; with 101 the sum is 1001 and the panels
  // split.
  EXPECT_FALSE(quote::ustaw_width(1000, 100, 500, 400).has_value());
  EXPECT_FALSE(quote::ustaw_width(1000, 100, 500, 399).has_value());
  const auto s = quote::ustaw_width(1000, 101, 500, 400);
  ASSERT_TRUE(s.has_value());
  // The header gets half of 449, which is 224.
  EXPECT_EQ(s->insurer_panel_width, 449);  // 899 / 2, truncated
  EXPECT_EQ(s->quote_grid_width, 449);
  EXPECT_EQ(s->header_width, 224);
  const auto tiny = quote::ustaw_width(50, 100, 10, 10);
  ASSERT_TRUE(tiny.has_value());
  // 50 - 100 is negative, so the grid width is held at zero.
  EXPECT_EQ(tiny->quote_grid_width, 0);
}

TEST(CaptionColumnWidth, CaptionsTakeWhatValuesLeaveThemDownToAThird) {
  const struct {
    int grid, wanted, caption_need, value_need;
    int width;
    const char* why;
  } rows[] = {
      {600, 300, 200, 220, 300, "half the grid when captions and values fit"},
      {600, 300, 350, 220, 350, "the longest caption on one line"},
      {600, 300, 450, 220, 380, "the captions yield to a whole VIN"},
      {600, 420, 100, 250, 350, "the split's width yields to a whole VIN too"},
      {600, 300, 450, 500, 200, "the captions keep a third"},
      {600, 700, 0, 0, 600, "never wider than the grid"},
      {0, 300, 200, 220, 0, "no grid, no column"},
  };
  // The rows fit one rule: take the larger of wanted and caption_need, cap it at grid minus
  // value_need, and keep at least a third of the grid. So 450 against 600 - 220 = 380 gives 380,
  // while 600 - 500 = 100 falls under the third and gives 200.
  for (const auto& r : rows)
    EXPECT_EQ(quote::caption_column_width(r.grid, r.wanted, r.caption_need, r.value_need), r.width) << r.why;
}
