// The server's JSON tables in both forms, and the guess of column kinds.
#include <gtest/gtest.h>

#include "services/json_table.h"

using services::parse_json_table;
using store::FieldKind;

namespace {

QStringList names(const store::QueryResult& t) {
  QStringList out;
  for (const auto& c : t.columns) out << c.name;
  return out;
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

TEST(JsonTable, DeepNestingIsRefusedBeforeParsing) {
  const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
  EXPECT_FALSE(parse_json_table(deep).has_value());
  // Brackets inside texts are only text.
  const auto t = parse_json_table(R"([{"dok":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[{{{{{{{{{{{{{"}])");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->rows.size(), 1);
}

struct GuessCase {
  const char* name;
  QVector<QVariant> cells;
  FieldKind kind;
};

class GuessColumnType : public ::testing::TestWithParam<GuessCase> {};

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
