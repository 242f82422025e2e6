// The invoice table: the reply's columns by the rules of the stores' query
// tables, and the whole fetch against a local HTTPS server.
#include <gtest/gtest.h>

#include "data/memtable/memtable.h"
#include "platform/http_client.h"
#include "services/app_server_client.h"
#include "services/app_server_methods.h"
#include "services/invoice_table.h"
#include "services/json_table.h"
#include "services/recording_feedback.h"
#include "support/fake_app_server.h"

using memtable::ColumnType;

namespace {

// If parsing fails, the case fails but the loop goes on with an empty, unopened MemTable.
MemTable load(const QByteArray& json) {
  MemTable t;
  const auto table = services::parse_json_table(json);
  EXPECT_TRUE(table.has_value()) << json.toStdString();
  if (table) services::load_invoice_table(*table, t);
  return t;
}

// A first row of `keys` members, then empty rows up to `bytes` of reply.
std::string wide_then_empty(int keys, int bytes) {
  // For example, keys = 2 gives [{"k0":0,"k1":0},{},{},...]; every row after the first has no
  // members.
  std::string json = "[{";
  for (int k = 0; k < keys; ++k) json += (k ? ",\"k" : "\"k") + std::to_string(k) + "\":0";
  json += "}";
  while (json.size() + 4 <= static_cast<size_t>(bytes)) json += ",{}";
  return json + "]";
}

// column is a UTF-16 name, looked up as given; size is the expected text width, 0 for the other
// kinds.
struct ColumnKindCase {
  const char* json;
  const char16_t* column;
  ColumnType type;
  int size;
};

class InvoiceColumnKind : public ::testing::TestWithParam<ColumnKindCase> {};
}  // namespace

// Each case loads a single one-row reply and checks the kind of the one column it names.
TEST_P(InvoiceColumnKind, FollowsTheQueryTableRules) {
  const MemTable t = load(GetParam().json);
  const memtable::Column* c = t.column(QStringView(GetParam().column));
  // If the column is missing, the case stops here, before it is dereferenced.
  ASSERT_NE(c, nullptr);
  // The name is kept in the case it came in, not folded.
  EXPECT_EQ(c->name, QString::fromUtf16(GetParam().column));
  EXPECT_EQ(c->type, GetParam().type);
  EXPECT_EQ(c->size, GetParam().size);
}

// "dok" is memo whatever its case, even when its only value is null; "Kom" and "m_uwagi" are memo
// only in exactly that case, their other spellings being text of 250. Whole numbers give Integer,
// fractions Float and true Boolean.
INSTANTIATE_TEST_SUITE_P(
    InvoiceTable, InvoiceColumnKind,
    ::testing::Values(ColumnKindCase{R"([{"dok":"x"}])", u"dok", ColumnType::Memo, 0},
                      ColumnKindCase{R"([{"Dok":"x"}])", u"Dok", ColumnType::Memo, 0},
                      ColumnKindCase{R"([{"DOK":"x"}])", u"DOK", ColumnType::Memo, 0},
                      ColumnKindCase{R"([{"Kom":"x"}])", u"Kom", ColumnType::Memo, 0},
                      ColumnKindCase{R"([{"kom":"x"}])", u"kom", ColumnType::Text, 250},
                      ColumnKindCase{R"([{"m_uwagi":"x"}])", u"m_uwagi", ColumnType::Memo, 0},
                      ColumnKindCase{R"([{"M_uwagi":"x"}])", u"M_uwagi", ColumnType::Text, 250},
                      ColumnKindCase{R"([{"opis":"x"}])", u"opis", ColumnType::Text, 250},
                      ColumnKindCase{R"([{"dok":null}])", u"dok", ColumnType::Memo, 0},
                      ColumnKindCase{R"([{"id":1}])", u"id", ColumnType::Integer, 0},
                      ColumnKindCase{R"([{"brutto":1234.5}])", u"brutto", ColumnType::Float, 0},
                      ColumnKindCase{R"([{"zapl":true}])", u"zapl", ColumnType::Boolean, 0}));

TEST(InvoiceTable, CellsFollowTheStoresConversions) {
  const QString long_text(300, u'x');
  // brutto is -10 in the first row and 0.5 in the second; the first row is read back through
  // number() as -10.0.
  const MemTable t = load(QStringLiteral(R"([{"id":7,"numer":"%1","brutto":-10,"zapl":true,"dok":""},
                                            {"id":8,"numer":"","brutto":0.5,"zapl":false,"dok":"{\\rtf1 ł}"}])")
                              .arg(long_text)
                              .toUtf8());
  ASSERT_TRUE(t.is_open());
  ASSERT_EQ(t.row_count(), 2);
  EXPECT_EQ(t.integer(0, u"id"), 7);
  EXPECT_EQ(t.text(0, u"numer"), QString(250, u'x'));  // text columns keep 250 characters
  EXPECT_EQ(t.number(0, u"brutto"), -10.0);
  EXPECT_TRUE(t.boolean(0, u"zapl"));
  EXPECT_FALSE(t.boolean(1, u"zapl"));
  // Empty texts stay null, as in the stores' tables.
  EXPECT_TRUE(t.is_null(0, u"dok"));
  // An empty "numer" in the second row is read back as null, not as an empty text.
  EXPECT_TRUE(t.is_null(1, u"numer"));
  // The RTF text comes back exactly as sent, backslashes and non-ASCII letter included.
  EXPECT_EQ(t.text(1, u"dok"), QStringLiteral("{\\rtf1 ł}"));
}

// "[]" parses as a table with no columns; loading refuses it, and the MemTable stays closed with
// no columns.
TEST(InvoiceTable, ATableWithoutColumnsLeavesTheListAlone) {
  MemTable t;
  const auto empty = services::parse_json_table("[]");
  ASSERT_TRUE(empty.has_value());
  EXPECT_FALSE(services::load_invoice_table(*empty, t));
  EXPECT_FALSE(t.is_open());
  EXPECT_EQ(t.column_count(), 0);
}

namespace {
// The whole fetch: what the list gets for each kind of reply.
struct FetchCase {
  const char* name;
  int status;
  std::string body;
  bool loaded;
  int rows;
  int failures;
};

class FetchInvoices : public ::testing::TestWithParam<FetchCase> {};
}  // namespace

// Each case has the fake server answer the invoice call, runs the whole fetch over curl, and
// counts the failures that the client passes on to the feedback.
TEST_P(FetchInvoices, GivesTheListWhatTheReplyHolds) {
  test_support::FakeAppServer server;
  ASSERT_TRUE(server.ok());
  server.answer("fakt", GetParam().status, GetParam().body);
  platform::CurlHttpClient http;
  RecordingFeedback feedback;
  services::AppServerClient client(http, server.settings(), feedback);
  MemTable tt;
  EXPECT_EQ(services::fetch_invoices(client, "DEMO000001", tt), GetParam().loaded);
  // The request must carry the number given and p=M, whatever the reply.
  EXPECT_EQ(server.last_target("fakt"), "/root/fakt?nr=DEMO000001&p=M");
  // Rows are counted only when the table was opened, so a refused reply counts as 0.
  EXPECT_EQ(tt.is_open() ? tt.row_count() : 0, GetParam().rows);
  EXPECT_EQ(feedback.failures.size(), GetParam().failures);
}

// The non-expanded form lists fieldCount names first and then the values row by row: 3 names and 2
// rows of 3 make 9 values. Empty tables are quietly not loaded, and columns with no rows still
// load. The too-many-cells reply holds some 346,000 empty rows after a row of 1000 keys.
INSTANTIATE_TEST_SUITE_P(
    InvoiceTable, FetchInvoices,
    ::testing::Values(
        FetchCase{"Expanded", 200,
                  R"([{"id":1,"numer":"FV/12/2019","data_sprze":"2019-11-12","data_platnosci":"2019-11-26","brutto":1234.5,"zapl":"TAK","dok":"{\\rtf1\\ansi\\ansicpg1250 Faktura}"}])",
                  true, 1, 0},
        FetchCase{"NonExpanded", 200,
                  R"({"fieldCount":3,"values":["id","numer","brutto",1,"FV/1",10.5,2,"FV/2",20],"rowCount":2})", true,
                  2, 0},
        FetchCase{"EmptyArray", 200, "[]", false, 0, 0},
        // A reply that gives no table is a failed call, whatever the reason;
        // only an empty table is an empty list without a word.
        FetchCase{"NotJson", 200, "<html><body>Przerwa techniczna</body></html>", false, 0, 1},
        FetchCase{"Nothing", 200, "", false, 0, 1},
        FetchCase{"NestedTooDeep", 200, std::string(100, '[') + std::string(100, ']'), false, 0, 1},
        FetchCase{"EmptyNonExpanded", 200, R"({"fieldCount":0,"values":[],"rowCount":0})", false, 0, 0},
        FetchCase{"ColumnsWithoutRows", 200, R"({"fieldCount":2,"values":["numer","brutto"],"rowCount":0})", true, 0,
                  0},
        FetchCase{"WithoutDocumentColumn", 200, R"([{"id":1,"numer":"FV/1"}])", true, 1, 0},
        FetchCase{"ServerError", 500, R"({"errorCode":500})", false, 0, 1},
        // One mebibyte that would spread into hundreds of millions of cells.
        FetchCase{"TooManyCells", 200, wide_then_empty(1000, 1024 * 1024), false, 0, 1}),
    [](const ::testing::TestParamInfo<FetchCase>& info) { return std::string(info.param.name); });
