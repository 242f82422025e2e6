// Reading the catalogue selectors from an insurer's parameter text.
#include <gtest/gtest.h>

#include "matching/catalogue_params.h"
#include "portal/slots/run_slot.h"

using namespace matching;

namespace {

// Key-to-selector maps for two insurers; a key is looked up only in the map passed in.
const SelectorKeys kInterRiskKeys = {
    {"fmarka", Selector::Mar}, {"fmodel", Selector::Mdl}, {"fwersja", Selector::Wer}, {"fnad", Selector::Nad}};
const SelectorKeys kCompensaKeys = {
    {"marka", Selector::Mar}, {"model", Selector::Mdl}, {"wersja_wyp", Selector::Wer}, {"rodzaj_nad", Selector::Nad}};

// One row: the parameter text and the make and model selectors expected after reading it.
struct ParamsCase {
  const char* name;
  const char* params;
  const char* f_mar;
  const char* f_mdl;
};

class CatalogueParams : public ::testing::TestWithParam<ParamsCase> {};

TEST_P(CatalogueParams, KeysAreExactAndValuesTrimmed) {
  aa_rec slot;
  slot.params = QString::fromUtf8(GetParam().params);
  read_catalogue_selectors(slot, kInterRiskKeys);
  EXPECT_EQ(slot.f_mar, QString::fromUtf8(GetParam().f_mar));
  EXPECT_EQ(slot.f_mdl, QString::fromUtf8(GetParam().f_mdl));
}

// A blank before "=" spoils the key, and values are trimmed. Only CRLF splits lines, a later
// duplicate wins, and a bare key line empties. Lines not in the map are skipped, and case matters.
INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogueParams,
    ::testing::Values(
        ParamsCase{"KeyWithTrailingBlank", "fmarka = #make\r\nfmodel=#m", "", "#m"},
        ParamsCase{"ValueTrimmed", "fmarka=  #make  \r\nfmodel=#m", "#make", "#m"},
        ParamsCase{"FirstLineKeepsLeadingBlank", " fmarka=#a\r\n fmodel=#b", "", "#b"},
        ParamsCase{"ValueWithEquals", "fmodel=select[name=model]\r\nfmarka=#x", "#x", "select[name=model]"},
        ParamsCase{"LfOnlyIsOneLine", "fmarka=#a\nfmodel=#b", "#a\nfmodel=#b", ""},
        ParamsCase{"LaterDuplicateWins", "fmarka=#a\r\nfmarka=#b", "#b", ""},
        ParamsCase{"BareKeyLineEmpties", "fmarka=#a\r\nfmarka", "", ""},
        ParamsCase{"RunnerLinesIgnored", "pojemnosc1[0-1000]=1\r\n;comment\r\nfmarka=#a\r\n\r\nfmodel=#b", "#a", "#b"},
        ParamsCase{"KeysAreCaseSensitive", "FMARKA=#a\r\nfModel=#b", "", ""},
        ParamsCase{"CompensaKeysOnInterRisk", "marka=#a\r\nmodel=#b", "", ""}),
    [](const ::testing::TestParamInfo<ParamsCase>& info) { return std::string(info.param.name); });

// Selectors are cleared before reading, f_rok included though no key names it. rodzaj_nad is a
// Compensa key, so only f_nad is filled.
TEST(CatalogueParamsReader, InterRiskKeysOnACompensaSlotAndOldSelectorsCleared) {
  aa_rec slot;
  slot.f_mar = "#old";
  slot.f_rok = "#old-year";
  slot.params = "fmarka=#a\r\nfmodel=#b\r\nrodzaj_nad=#n";
  read_catalogue_selectors(slot, kCompensaKeys);
  EXPECT_EQ(slot.f_mar, "");
  EXPECT_EQ(slot.f_mdl, "");
  EXPECT_EQ(slot.f_nad, "#n");
  EXPECT_EQ(slot.f_rok, "");
}

TEST(CatalogueParamsReader, LinesSplitAtCrLfOnly) {
  // The first line keeps the blanks around its key, later lines are trimmed, and values always
  // are; a line without "=" has an empty value.
  const std::vector<ParamLine> lines = read_param_lines(" a = b \r\n c=d \r\ne");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].key, " a ");
  EXPECT_EQ(lines[0].value, "b");
  EXPECT_EQ(lines[1].key, "c");
  EXPECT_EQ(lines[1].value, "d");
  EXPECT_EQ(lines[2].key, "e");
  EXPECT_EQ(lines[2].value, "");
}

}  // namespace
