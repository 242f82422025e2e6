// The model weights and the sort that orders models of equal weight.
#include <gtest/gtest.h>
#include <vector>

#include "matching/model_weighting.h"

using namespace matching;

namespace {

// One row for model_weight: the fields copied into WeightingInput, the option text weighed against
// them and the weight expected. Lower weights sort earlier, as the sort rows below show.
struct WeightCase {
  const char* model;
  qint64 pojemnosc;
  const char* make;
  const char* option;
  // This field alone changes the outcome: the 320d row against "Seria 3" weighs 15 with it set and
  // 100 without.
  bool series_digit;
  int weight;
};

class ModelWeight : public ::testing::TestWithParam<WeightCase> {};

TEST_P(ModelWeight, FirstTestThatHoldsSetsTheWeight) {
  const WeightCase& c = GetParam();
  WeightingInput input;
  input.model = QString::fromUtf8(c.model);
  input.pojemnosc = c.pojemnosc;
  input.make_text = QString::fromUtf8(c.make);
  input.series_digit = c.series_digit;
  // The option text is passed beside the input, not inside it, so one input can be weighed against
  // every entry, as weigh_models does. The streamed model and option name the failing row.
  EXPECT_EQ(model_weight(input, QString::fromUtf8(c.option)), c.weight) << c.model << " / " << c.option;
}

// The weights are pinned exactly. 100 comes for an unrelated option, for an empty model, and for
// "łada" against "ŁADA". The two negative weights are options that hold the model and "1.6" with
// pojemnosc 1598.
INSTANTIATE_TEST_SUITE_P(
    Rows, ModelWeight,
    ::testing::Values(WeightCase{"GOLF PLUS", 1598, "Volkswagen", "Golf Plus 1.6", false, -2},
                      WeightCase{"GOLF PLUS", 1598, "Volkswagen", "Golf", false, 14},
                      WeightCase{"GOLF PLUS", 1598, "Volkswagen", "Polo", false, 100},
                      WeightCase{"Golf", 1598, "Volkswagen", "Golf Plus 1,6", false, 9},
                      WeightCase{"Golf", 1598, "Volkswagen", "GOLF 1.6 TDI", false, -1},
                      WeightCase{"CX5", 0, "Mazda", "CX 5", false, 20},
                      WeightCase{"320d", 0, "BMW", "Seria 3", true, 15},
                      WeightCase{"320d", 0, "BMW", "Seria 3", false, 100},
                      WeightCase{"320d", 0, "BMW", "3 Series", true, 100},
                      WeightCase{"CLA200", 0, "Mercedes-Benz", "CLA", false, 30},
                      WeightCase{"CLA200", 0, "Mercedes-Benz", "Sprinter", false, 100},
                      WeightCase{"C 200", 0, "Mercedes-Benz", "C-Klasa", false, 14},
                      WeightCase{"AB AB", 0, "X", "AB", false, 13},
                      WeightCase{"łada", 0, "Lada", "ŁADA", false, 100},
                      WeightCase{" GOLF", 0, "VW", "GOLF", false, 19},
                      WeightCase{"", 0, "Mercedes", "CLA", false, 100}));

// Weights in, the positions (idx) of the entries in sorted order out.
struct SortCase {
  // weights[k] goes to entry k+1, and order lists the idx found at positions 1, 2, … after the
  // sort.
  std::vector<int> weights;
  std::vector<int> order;
};

class SortujMdl : public ::testing::TestWithParam<SortCase> {};

// The sort does not keep equal weights in their first order, so each row pins where they land. For
// example, {10,-2,10,100,-2} gives the two -2s as idx 2 then 5, the two 10s as 3 then 1, and 100
// last.
TEST_P(SortujMdl, EqualWeightsComeOutAsThisQuicksortLeavesThem) {
  OneBased<mdl_rec, 512> models;
  const int count = static_cast<int>(GetParam().weights.size());
  for (int i = 1; i <= count; ++i) {
    models[i].waga = GetParam().weights[i - 1];
    models[i].idx = i;
    models[i].n = QStringLiteral("text %1").arg(i);
    models[i].v = QStringLiteral("value %1").arg(i);
  }
  // The range is inclusive and one-based. With no weights it is 1..0, which the empty row shows
  // does nothing.
  sortuj_mdl(models, 1, count);
  std::vector<int> order;
  for (int i = 1; i <= count; ++i) {
    order.push_back(models[i].idx);
    // Text, value and weight travel with their entry.
    EXPECT_EQ(models[i].n, QStringLiteral("text %1").arg(models[i].idx));
    EXPECT_EQ(models[i].v, QStringLiteral("value %1").arg(models[i].idx));
    EXPECT_EQ(models[i].waga, GetParam().weights[models[i].idx - 1]);
  }
  EXPECT_EQ(order, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Rows, SortujMdl,
                         ::testing::Values(SortCase{{100, 5, 5}, {3, 2, 1}}, SortCase{{5, 100, 5}, {3, 1, 2}},
                                           SortCase{{1, 1}, {2, 1}}, SortCase{{10, -2, 10, 100, -2}, {2, 5, 3, 1, 4}},
                                           SortCase{{1, 5, 1, 1}, {3, 4, 1, 2}},
                                           SortCase{{9, 9, -1, 100}, {3, 2, 1, 4}}, SortCase{{}, {}},
                                           SortCase{{7}, {1}}));

// A start past the end is an empty range: the two entries stay where they are, though they are out
// of order.
TEST(SortujMdlRange, EmptyRangeLeavesTheListAlone) {
  OneBased<mdl_rec, 512> models;
  models[1].waga = 5;
  models[2].waga = 1;
  sortuj_mdl(models, 2, 1);
  EXPECT_EQ(models[1].waga, 5);
  EXPECT_EQ(models[2].waga, 1);
}

// weigh_models weighs each of the first four n texts against the input and sorts them ascending.
// The text holding the model and "1.6" comes first, and "Polo" comes last with weight 100.
TEST(WeighModels, WeighsThenSortsTheWholeList) {
  OneBased<mdl_rec, 512> models;
  const char* texts[] = {"Polo", "Golf", "Golf Plus 1,6", "GOLF 1.6 TDI"};
  for (int i = 1; i <= 4; ++i) {
    models[i].n = texts[i - 1];
    models[i].idx = i;
  }
  WeightingInput input;
  input.model = "Golf";
  input.pojemnosc = 1598;
  input.make_text = "VOLKSWAGEN";
  weigh_models(models, 4, input);
  EXPECT_EQ(models[1].n, "GOLF 1.6 TDI");
  EXPECT_EQ(models[2].n, "Golf Plus 1,6");
  EXPECT_EQ(models[3].n, "Golf");
  EXPECT_EQ(models[4].n, "Polo");
  EXPECT_EQ(models[4].waga, 100);
}

}  // namespace
