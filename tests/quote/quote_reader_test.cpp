// The reading rules of the quote record: nulls, set dates, a quote that is
// not there.
#include "quote/quote_reader.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>

#include "support/quote_record_fixture.h"

namespace {

// A serial of 100 or less, a negative one, NaN and null all count as unset, while 100.5 already
// counts as set.
TEST(QuoteReader, DateCountsAsSetOnlyAbove100Days) {
  struct Case {
    double serial;
    bool set;
  };
  MemTable tt = test_support::empty_quote_record();
  // The reader is built once on tt, and later writes to the table are what it reads on each pass.
  const quote::QuoteReader quote(tt);
  for (const Case& c : {Case{0, false}, Case{100, false}, Case{100.5, true}, Case{46000, true}, Case{-5, false},
                        Case{std::numeric_limits<double>::quiet_NaN(), false}}) {
    tt.set_value(0, u"data_od", c.serial);
    EXPECT_EQ(quote.date_set(u"data_od"), c.set) << c.serial;
  }
  tt.set_null(0, u"data_od");
  EXPECT_FALSE(quote.date_set(u"data_od"));
  EXPECT_EQ(quote.date(u"data_od"), 0.0);
}

// Each typed reader turns a null into its type's empty value. Only kind keeps null apart, as an
// empty optional.
TEST(QuoteReader, NullsReadAsEmptyZeroAndFalse) {
  MemTable tt = test_support::empty_quote_record();
  const quote::QuoteReader quote(tt);
  EXPECT_EQ(quote.text(u"nazwisko"), "");
  EXPECT_EQ(quote.integer(u"pojemnosc"), 0);
  EXPECT_EQ(quote.number(u"mockw"), 0.0);
  EXPECT_FALSE(quote.boolean(u"zzagranicy"));
  EXPECT_FALSE(quote.kind().has_value());
  EXPECT_TRUE(quote.is_null(u"rodzaj_poj"));
  tt.set_value(0, u"rodzaj_poj", 0);
  EXPECT_EQ(quote.kind(), 0);  // a kind of 0 is set, unlike a null kind
}

TEST(QuoteReader, QuoteThatIsNotThereReadsAsEmpty) {
  MemTable closed;
  MemTable two_rows = test_support::empty_quote_record();
  two_rows.set_value(0, u"nazwisko", "Kowalski");
  two_rows.append_row();
  // A null pointer, a table never opened and a table with two rows all count as no quote. In each,
  // nazwisko reads as null and empty, even where row 0 holds Kowalski, so a reader needs exactly
  // one open row.
  for (const MemTable* tt : std::initializer_list<const MemTable*>{nullptr, &closed, &two_rows}) {
    const quote::QuoteReader quote(tt);
    EXPECT_FALSE(quote.ready());
    EXPECT_EQ(quote.text(u"nazwisko"), "");
    EXPECT_EQ(quote.column(u"nazwisko"), nullptr);
    EXPECT_TRUE(quote.is_null(u"nazwisko"));
    EXPECT_FALSE(quote.kind().has_value());
  }
}

}  // namespace
