// The server's JSON tables in both forms, and the guess of column kinds.
#include <gtest/gtest.h>

#include <algorithm>

#include "services/json_table.h"

using services::parse_json_table;
using store::FieldKind;

namespace {

QStringList names(const store::QueryResult& t) {
  QStringList out;
  for (const auto& c : t.columns) out << c.name;
  return out;
}

// An expanded table whose first row has `keys` members and whose `rows` - 1
// further rows are empty objects.
QByteArray wide_first_row(int keys, qint64 rows) {
  QByteArray json = "[{";
  for (int k = 0; k < keys; ++k) json += (k ? ",\"k" : "\"k") + QByteArray::number(k) + "\":0";
  json += "}";
  json.reserve(json.size() + 3 * rows + 1);
  for (qint64 r = 1; r < rows; ++r) json += ",{}";
  return json + "]";
}

// A non-expanded table of `columns` columns and `values` cells after the names.
QByteArray non_expanded(int columns, qint64 values, qint64 row_count) {
  QByteArray json = "{\"fieldCount\":" + QByteArray::number(columns) + ",\"values\":[";
  for (int c = 0; c < columns; ++c) json += (c ? ",\"c" : "\"c") + QByteArray::number(c) + "\"";
  json.reserve(json.size() + 2 * values + 32);
  for (qint64 v = 0; v < values; ++v) json += ",0";
  return json + "],\"rowCount\":" + QByteArray::number(row_count) + "}";
}

}  // namespace

TEST(JsonTable, BothFormsGiveTheSameTable) {
  const QByteArray expanded =
      R"([{"id":1,"numer":"FV/12/2019","brutto":1234.5,"zapl":"TAK","dok":"{\\rtf1 x}","nul":null},
          {"id":2,"numer":"FV/13/2019","brutto":100,"zapl":"NIE","dok":"","nul":null}])";
  const QByteArray non_expanded =
      R"({"fieldCount":6,"values":["id","numer","brutto","zapl","dok","nul",
          1,"FV/12/2019",1234.5,"TAK","{\\rtf1 x}",null,
          2,"FV/13/2019",100,"NIE","",null],"rowCount":2})";
  for (const QByteArray& json : {expanded, non_expanded}) {
    const auto t = parse_json_table(json);
    ASSERT_TRUE(t.has_value()) << json.toStdString();
    // The members keep the order the server wrote them in.
    EXPECT_EQ(names(*t), (QStringList{"id", "numer", "brutto", "zapl", "dok", "nul"}));
    ASSERT_EQ(t->rows.size(), 2);
    EXPECT_EQ(t->columns[0].kind, FieldKind::Integer);
    EXPECT_EQ(t->columns[1].kind, FieldKind::Text);
    EXPECT_EQ(t->columns[2].kind, FieldKind::Float);
    EXPECT_EQ(t->columns[3].kind, FieldKind::Text);
    EXPECT_EQ(t->columns[5].kind, FieldKind::Text);
    EXPECT_TRUE(t->columns[0].known);
    EXPECT_EQ(t->rows[0][0], QVariant(qint64(1)));
    EXPECT_EQ(t->rows[0][2], QVariant(1234.5));
    EXPECT_EQ(t->rows[0][4], QVariant(QString("{\\rtf1 x}")));
    EXPECT_FALSE(t->rows[0][5].isValid());
    EXPECT_EQ(t->rows[1][1], QVariant(QString("FV/13/2019")));
  }
}

TEST(JsonTable, WhatIsNotATableIsRefused) {
  for (const char* json : {"", "<html>Błąd 500</html>", "OK", "{\"nip\":\"5250001009\"}", "[1,2]",
                           "{\"fieldCount\":3,\"values\":[\"a\",\"b\"]}", "{\"fieldCount\":1,\"values\":[7]}",
                           "[{\"a\":1},2]", "[{\"a\":1}"}) {
    EXPECT_FALSE(parse_json_table(json).has_value()) << json;
  }
}

TEST(JsonTable, EmptyTablesHaveNoColumns) {
  for (const char* json : {"[]", "{\"fieldCount\":0,\"values\":[],\"rowCount\":0}"}) {
    const auto t = parse_json_table(json);
    ASSERT_TRUE(t.has_value()) << json;
    EXPECT_TRUE(t->columns.isEmpty());
    EXPECT_TRUE(t->rows.isEmpty());
  }
}

TEST(JsonTable, NonExpandedRowsAreOnlyThoseComplete) {
  // rowCount may shorten the table but never invents rows; a cut-off row goes.
  const auto t = parse_json_table(R"({"fieldCount":2,"values":["a","b",1,2,3,4,5],"rowCount":9})");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->rows.size(), 2);
  const auto shorter = parse_json_table(R"({"fieldCount":2,"values":["a","b",1,2,3,4],"rowCount":1})");
  ASSERT_TRUE(shorter.has_value());
  EXPECT_EQ(shorter->rows.size(), 1);
}

TEST(JsonTable, ExpandedRowsTakeTheFirstRowsColumns) {
  const auto t = parse_json_table(R"([{"a":1,"b":"x"},{"b":"y","c":3}])");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(names(*t), (QStringList{"a", "b"}));
  EXPECT_FALSE(t->rows[1][0].isValid());
  EXPECT_EQ(t->rows[1][1], QVariant(QString("y")));
}

TEST(JsonTable, AShortReplyDescribingAHugeTableIsRefusedAsTooLarge) {
  // One mebibyte: a first row of a thousand members, then empty rows.
  const qint64 rows = (1024 * 1024 - wide_first_row(1000, 1).size()) / 3;
  const QByteArray json = wide_first_row(1000, rows);
  ASSERT_LE(json.size(), 1024 * 1024);
  services::JsonTableRefusal why = services::JsonTableRefusal::NotATable;
  EXPECT_FALSE(parse_json_table(json, &why).has_value());
  EXPECT_EQ(why, services::JsonTableRefusal::TooLarge);
}

TEST(JsonTable, RowsTimesColumnsUpToTheCellCap) {
  static_assert(services::kMaxJsonTableCells == 1000000);
  struct Case {
    const char* what;
    QByteArray json;
    bool kept;
  };
  const Case cases[] = {
      {"expanded at the cap", wide_first_row(1000, 1000), true},
      {"expanded one row over", wide_first_row(1000, 1001), false},
      {"rows without columns at the cap", wide_first_row(0, 1000000), true},
      {"rows without columns, one over", wide_first_row(0, 1000001), false},
      {"non-expanded at the cap", non_expanded(2, 1000000, 500000), true},
      {"non-expanded one row over", non_expanded(2, 1000002, 500001), false},
      {"non-expanded over, cut to the cap by its row count", non_expanded(2, 1000002, 500000), true},
  };
  for (const Case& c : cases) {
    services::JsonTableRefusal why = services::JsonTableRefusal::NotATable;
    const auto t = parse_json_table(c.json, &why);
    EXPECT_EQ(t.has_value(), c.kept) << c.what;
    if (t) {
      EXPECT_EQ(qint64(t->rows.size()) * std::max<qint64>(t->columns.size(), 1), services::kMaxJsonTableCells)
          << c.what;
    } else {
      EXPECT_EQ(why, services::JsonTableRefusal::TooLarge) << c.what;
    }
  }
  services::JsonTableRefusal why = services::JsonTableRefusal::TooLarge;
  EXPECT_FALSE(parse_json_table("<html>Błąd 500</html>", &why).has_value());
  EXPECT_EQ(why, services::JsonTableRefusal::NotATable);
}

TEST(JsonTable, DeepNestingIsRefusedBeforeParsing) {
  const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
  EXPECT_FALSE(parse_json_table(deep).has_value());
  // Brackets inside texts are only text.
  const auto t = parse_json_table(R"([{"dok":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[{{{{{{{{{{{{{"}])");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->rows.size(), 1);
}

namespace {
struct GuessCase {
  const char* name;
  QVector<QVariant> cells;
  FieldKind kind;
};

class GuessColumnType : public ::testing::TestWithParam<GuessCase> {};
}  // namespace

TEST_P(GuessColumnType, FollowsTheValues) { EXPECT_EQ(services::guess_column_type(GetParam().cells), GetParam().kind); }

INSTANTIATE_TEST_SUITE_P(
    JsonTable, GuessColumnType,
    ::testing::Values(GuessCase{"Empty", {}, FieldKind::Text}, GuessCase{"NullsOnly", {QVariant(), QVariant()}, FieldKind::Text},
                      GuessCase{"Booleans", {QVariant(true), QVariant(), QVariant(false)}, FieldKind::Boolean},
                      GuessCase{"WholeNumbers", {QVariant(qint64(1)), QVariant(true)}, FieldKind::Integer},
                      GuessCase{"Numbers", {QVariant(qint64(1)), QVariant(2.5)}, FieldKind::Float},
                      GuessCase{"TextAmongNumbers", {QVariant(qint64(1)), QVariant(QString("2"))}, FieldKind::Text},
                      GuessCase{"Texts", {QVariant(QString("2019-11-12"))}, FieldKind::Text}),
    [](const ::testing::TestParamInfo<GuessCase>& info) { return std::string(info.param.name); });

TEST(JsonTable, BooleansBecomeOneAndZero) {
  const auto t = parse_json_table(R"([{"zapl":true,"mix":true},{"zapl":false,"mix":"tak"}])");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->columns[0].kind, FieldKind::Boolean);
  EXPECT_EQ(t->rows[0][0], QVariant(qint64(1)));
  EXPECT_EQ(t->rows[1][0], QVariant(qint64(0)));
  EXPECT_EQ(t->columns[1].kind, FieldKind::Text);
  EXPECT_EQ(t->rows[0][1], QVariant(qint64(1)));
}
