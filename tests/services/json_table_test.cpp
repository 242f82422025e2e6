// The server's JSON tables in both forms, and the guess of column kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>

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
                           "[{\"a\":1},2]", "[{\"a\":1}", "{\"fieldCount\":9223372036854775807,\"values\":[\"a\",1,2]}",
                           "{\"fieldCount\":1,\"values\":[\"a\",1],\"values\":[\"b\",2]}"}) {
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
      // Its values are read, and counted, before the row count that follows them.
      {"non-expanded over, though its row count would cut it to the cap", non_expanded(2, 1000002, 500000), false},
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

TEST(JsonTable, DeepNestingIsRefused) {
  const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
  EXPECT_FALSE(parse_json_table(deep).has_value());
  // Nor do escaped quotes and backslashes in a text hide the nesting after it.
  EXPECT_FALSE(
      parse_json_table(R"([{"dok":"\"\\[","x":)" + QByteArray(20, '[') + QByteArray(20, ']') + "}]").has_value());
  // Brackets inside texts are only text.
  const auto t = parse_json_table(R"([{"dok":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[{{{{{{{{{{{{{"}])");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->rows.size(), 1);
}

namespace {

constexpr qsizetype kLongestReply = 32 * 1024 * 1024;  // what the invoice call takes at most

// `head`, then ",0" `count` times, then `tail`.
QByteArray zeros_between(const QByteArray& head, qint64 count, const QByteArray& tail) {
  return head + QByteArray(",0").repeated(count) + tail;
}

// As many ",0" as make the reply as long as the invoice call takes.
QByteArray zeros_filling(const QByteArray& head, const QByteArray& tail) {
  return zeros_between(head, (kLongestReply - head.size() - tail.size()) / 2, tail);
}

// One object of `keys` members "k0".."k<keys-1>", as a row.
QByteArray object_of(int keys) {
  QByteArray json;
  json.reserve(16 * qsizetype(keys) + 2);
  json += '{';
  char digits[16];
  for (int k = 0; k < keys; ++k) {
    json += k ? ",\"k" : "\"k";
    json.append(digits, std::to_chars(digits, digits + sizeof digits, k).ptr - digits);
    json += "\":0";
  }
  return json + '}';
}

QByteArray nested(int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); }

// What a reply gives: a table of so many rows and columns, or a refusal.
struct Outcome {
  bool kept;
  qsizetype rows = 0, columns = 0;
  services::JsonTableRefusal why = services::JsonTableRefusal::NotATable;
};
Outcome table(qsizetype rows, qsizetype columns) { return {true, rows, columns}; }
Outcome refused(services::JsonTableRefusal why) { return {false, 0, 0, why}; }

struct BoundCase {
  const char* what;
  QByteArray json;
  Outcome outcome;
};

}  // namespace

// Every reply is bounded while it is read, whatever its shape: the cells it
// would give (an object's members, the non-expanded values, the elements of
// an array or object inside a cell) are counted as they come, and so are the
// columns and the nesting.
TEST(JsonTable, EveryShapeIsBoundedWhileItIsRead) {
  using services::JsonTableRefusal;
  static_assert(services::kMaxJsonTableCells == 1000000 && services::kMaxJsonTableColumns == 1000 &&
                services::kMaxJsonTableDepth == 16);
  const BoundCase cases[] = {
      {"an empty table", "[]", table(0, 0)},
      {"an empty non-expanded table", R"({"fieldCount":0,"values":[],"rowCount":0})", table(0, 0)},
      {"columns without rows", R"({"fieldCount":2,"values":["a","b"],"rowCount":0})", table(0, 2)},
      // One object of many members: its columns are bounded, not only its cells.
      {"one object of 100,000 members", "[" + object_of(100000) + "]", refused(JsonTableRefusal::TooLarge)},
      {"one object at the column bound", "[" + object_of(1000) + "]", table(1, 1000)},
      {"one object a column over", "[" + object_of(1001) + "]", refused(JsonTableRefusal::TooLarge)},
      {"non-expanded names at the column bound", non_expanded(1000, 0, 0), table(0, 1000)},
      {"non-expanded names a column over", non_expanded(1001, 0, 0), refused(JsonTableRefusal::TooLarge)},
      // The non-expanded form's values, 32 MiB of them: counted as they come.
      {"non-expanded, 16.6 million values", zeros_filling(R"({"fieldCount":1,"values":["numer")", "]}"),
       refused(JsonTableRefusal::TooLarge)},
      {"non-expanded values before their column count, at the cap",
       zeros_between(R"({"values":["a","b")", 1000000, R"(],"fieldCount":2})"), table(500000, 2)},
      {"non-expanded values before their column count, a row over",
       zeros_between(R"({"values":["a","b")", 1000002, R"(],"fieldCount":2})"), refused(JsonTableRefusal::TooLarge)},
      // One cell holding an array or object: each of its elements is a cell.
      {"a cell of 16.6 million values", zeros_filling(R"([{"numer":[0)", "]}]"), refused(JsonTableRefusal::TooLarge)},
      // Cut off past the bound: refused as too large, not as broken, since
      // the reading stopped at the bound before it came to the end.
      {"non-expanded values, cut off", zeros_filling(R"({"fieldCount":1,"values":["numer")", ""),
       refused(JsonTableRefusal::TooLarge)},
      {"a cell's values, cut off", zeros_filling(R"([{"numer":[0)", ""), refused(JsonTableRefusal::TooLarge)},
      {"one object of 100,000 members, cut off", "[" + object_of(100000).chopped(1),
       refused(JsonTableRefusal::TooLarge)},
      {"a cell's members, cut off", "[{\"numer\":" + object_of(1000000).chopped(1),
       refused(JsonTableRefusal::TooLarge)},
      {"a cell nested a million deep, cut off", "[{\"dok\":" + QByteArray(1000000, '['),
       refused(JsonTableRefusal::TooDeep)},
      {"a cell's array at the cap", zeros_between(R"([{"numer":[0)", 999998, "]}]"), table(1, 1)},
      {"a cell's array a value over", zeros_between(R"([{"numer":[0)", 999999, "]}]"),
       refused(JsonTableRefusal::TooLarge)},
      {"a cell's object at the cap", "[{\"numer\":" + object_of(999999) + "}]", table(1, 1)},
      {"a cell's object a member over", "[{\"numer\":" + object_of(1000000) + "}]",
       refused(JsonTableRefusal::TooLarge)},
      {"a member no column has, in a row", "[{\"numer\":0}," + object_of(999998) + "]", table(2, 1)},
      {"members no column has, a member over", "[{\"numer\":0}," + object_of(999999) + "]",
       refused(JsonTableRefusal::TooLarge)},
      // Nesting: refused at the first sign, however long the reply; arrays in
      // arrays are no table at their second bracket already.
      {"nested 32 MiB deep", nested(kLongestReply / 2), refused(JsonTableRefusal::NotATable)},
      {"a cell nested a million deep", "[{\"dok\":" + nested(1000000) + "}]", refused(JsonTableRefusal::TooDeep)},
      {"a non-expanded value nested a million deep", R"({"fieldCount":1,"values":["dok",)" + nested(1000000) + "]}",
       refused(JsonTableRefusal::TooDeep)},
      {"a cell nested to the depth bound", "[{\"dok\":" + nested(14) + "}]", table(1, 1)},
      {"a cell nested a level over", "[{\"dok\":" + nested(15) + "}]", refused(JsonTableRefusal::TooDeep)},
      {"not JSON", "<html>Błąd 500</html>", refused(JsonTableRefusal::NotATable)},
  };
  for (const BoundCase& c : cases) {
    services::JsonTableRefusal why = services::JsonTableRefusal::NotATable;
    const auto t = parse_json_table(c.json, &why);
    EXPECT_EQ(t.has_value(), c.outcome.kept) << c.what;
    if (t.has_value() != c.outcome.kept) continue;
    if (t) {
      EXPECT_EQ(t->rows.size(), c.outcome.rows) << c.what;
      EXPECT_EQ(t->columns.size(), c.outcome.columns) << c.what;
    } else {
      EXPECT_EQ(why, c.outcome.why) << c.what;
    }
  }
}

namespace {
struct TextCase {
  const char* what;
  QByteArray json;
  QStringList cells;  // the first row's cells, in column order
};
}  // namespace

// Quotes and brackets inside texts, escaped or not, are only text: they
// neither end the text nor open or close anything, and a backslash escaped
// before the closing quote does not keep the text open.
TEST(JsonTable, QuotesAndBracketsInsideTextsAreOnlyText) {
  const QByteArray brackets(40, '[');
  const TextCase cases[] = {
      {"an escaped quote before brackets",
       R"([{"dok":"\")" + brackets + R"(\"","n":"x"}])",
       {"\"" + QString::fromLatin1(brackets) + "\"", "x"}},
      {"an escaped backslash before the closing quote", R"([{"dok":"a\\","n":"]]]]]]}}}}"}])", {"a\\", "]]]]]]}}}}"}},
      {"both, in a document", R"([{"dok":"{\\rtf1 \\'b3}\"]}\\\"[","n":"\\\\"}])", {R"({\rtf1 \'b3}"]}\"[)", R"(\\)"}},
      {"brackets and quotes written as escapes",
       R"([{"dok":"\u005b\u0022\u007b","n":"\\u005b"}])",
       {"[\"{", "\\u005b"}},
      {"in a column's name", R"([{"a\"[":"]","n":"["}])", {"]", "["}},
      // An array or object inside a cell is kept as its text, escapes and all.
      {"inside a cell's array", R"([{"dok":["q\"[",{"k\\":"]}\""}],"n":"x"}])", {R"(["q\"[",{"k\\":"]}\""}])", "x"}},
      {"in the non-expanded form",
       R"({"fieldCount":2,"values":["dok","n","\"]]]]\\","[{\"}"],"rowCount":1})",
       {"\"]]]]\\", "[{\"}"}},
  };
  for (const TextCase& c : cases) {
    services::JsonTableRefusal why = services::JsonTableRefusal::TooLarge;
    const auto t = parse_json_table(c.json, &why);
    ASSERT_TRUE(t.has_value()) << c.what << ": refused as " << static_cast<int>(why);
    ASSERT_EQ(t->rows.size(), 1) << c.what;
    QStringList cells;
    for (const QVariant& cell : t->rows[0]) cells << cell.toString();
    EXPECT_EQ(cells, c.cells) << c.what;
  }
  const auto named = parse_json_table(R"([{"a\"[":"]","n":"["}])");
  ASSERT_TRUE(named.has_value());
  EXPECT_EQ(names(*named), (QStringList{"a\"[", "n"}));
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
