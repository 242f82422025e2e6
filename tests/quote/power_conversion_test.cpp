#include <gtest/gtest.h>

#include "data/memtable/memtable.h"
#include "quote/power_conversion.h"
#include "quote/quote_record.h"

using memtable::ColumnType;

TEST(PowerConversion, RoundsHalvesToTheEvenNeighbour) {
  const struct {
    long double in;
    long double out;
  } cases[] = {{0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {3.5L, 4}, {-0.5L, 0}, {-1.5L, -2}, {-2.5L, -2},
               {2.4999L, 2}, {2.5001L, 3}, {135.96L, 136}, {0, 0}, {7, 7}};
  for (const auto& c : cases) EXPECT_EQ(quote::round_half_even(c.in), c.out) << static_cast<double>(c.in);
}

TEST(PowerConversion, ConvertsBothWaysWithTheFactor) {
  const struct {
    double kw;
    double km;
  } kw_to_km[] = {{100, 136}, {0, 0}, {1, 1}, {55, 75}, {77.2, 105}, {81, 110}, {110, 150}, {147, 200},
                  {250, 340}};
  for (const auto& c : kw_to_km) EXPECT_EQ(quote::km_from_kw(c.kw), c.km) << c.kw;

  const struct {
    double km;
    double kw;
  } km_to_kw[] = {{136, 100}, {0, 0}, {110, 81}, {75, 55}, {150, 110}, {200, 147}, {1, 1}};
  for (const auto& c : km_to_kw) EXPECT_EQ(quote::kw_from_km(c.km), c.kw) << c.km;
}

TEST(PowerConversion, ExactHalfOfTheProductGoesToEven) {
  // 0.5 / 1.359621617 kW is exactly half a KM only in theory; the rounding
  // rule itself is what the halves test pins, and a product that lands on a
  // half in extended precision must follow it too.
  const long double half_km_kw = 2.5L / quote::kKmPerKw;
  EXPECT_EQ(quote::round_half_even(half_km_kw * quote::kKmPerKw), 2.0L);
}

TEST(PowerConversion, WritesTheOtherColumnAndNullCountsAsZero) {
  MemTable tt;
  tt.set_columns({{"mockw", ColumnType::Float, 0}, {"mockm", ColumnType::Float, 0}});
  EXPECT_FALSE(quote::convert_power(tt, quote::PowerColumn::Kw));  // not built yet
  tt.open();
  tt.append_row();
  tt.set_value(0, u"mockw", 100.0);
  ASSERT_TRUE(quote::convert_power(tt, quote::PowerColumn::Kw));
  EXPECT_EQ(tt.value(0, u"mockm"), QVariant(136.0));

  tt.set_null(0, u"mockm");
  ASSERT_TRUE(quote::convert_power(tt, quote::PowerColumn::Km));
  EXPECT_EQ(tt.value(0, u"mockw"), QVariant(0.0));
}
