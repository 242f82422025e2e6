#include "matching/ergohestia_matcher.h"

#include "data/text_routines.h"
#include "matching/catalogue_params.h"
#include "matching/fuel_code.h"
#include "matching/match_text.h"
#include "matching/matching_steps.h"

namespace matching {

namespace {

// The makes arrive at this step; the two steps before it have no make yet.
constexpr int kMakesStep = 3;

ListRequest read_select(const char* ng_model, const char* kind, int step) {
  return read_options_by_attribute(QString::fromLatin1(ergohestia::kNgModel), QString::fromLatin1(ng_model),
                                   QString::fromLatin1(kind), step);
}

void select(MatchContext& ctx, const char* ng_model, int index) {
  ctx.select_index(QString::fromLatin1(ergohestia::kNgModel), QString::fromLatin1(ng_model), index);
}

// Selects the entry of that text when the list has one; the page keeps its own choice otherwise.
template <typename List>
void select_text(MatchContext& ctx, const char* ng_model, const List& list, int count, const QString& text) {
  const int i = entry_with_text(list, count, text);
  if (i > 0) select(ctx, ng_model, i - 1);
}

}  // namespace

int pick_ergohestia_fuel(const aa_rec& slot, const QString& paliwo) {
  if (slot.ile_pal <= 2) return 0;
  return entry_with_text(slot.pal, slot.ile_pal, fuel_code(paliwo, QStringLiteral("ErgoHestia/MTU")), 2);
}

ErgoHestiaRow ergohestia_row(const QString& text) {
  QString rest = text;
  QString fields[10];
  for (int f = 1; f <= 9; ++f) fields[f] = take_token(rest, u'#');
  return {fields[3], fields[5], fields[6], fields[9]};
}

int pick_ergohestia_row(const aa_rec& slot, const VehicleQuote& quote) {
  const QString seats = QString::number(quote.liczba_miejsc);
  return first_in_passes(slot.ile_Wer, 2, [&](int i, int pass) {
    const ErgoHestiaRow row = ergohestia_row(slot.wer[i].n);
    // Every digit of a cell counts, markup included.
    if (!power_fits(digits_to_int(row.power), quote.mockw) ||
        !capacity_within(digits_to_int(row.capacity), quote.pojemnosc, 3))
      return false;
    return pass == 2 || has(row.seats, seats);
  });
}

const ErgoHestiaMatcher& ErgoHestiaMatcher::instance() {
  static const ErgoHestiaMatcher matcher;
  return matcher;
}

StepEnd ErgoHestiaMatcher::run(MatchContext& ctx) const {
  aa_rec& slot = ctx.slot;
  const VehicleQuote& q = ctx.quote;
  switch (slot.match_step) {
    case 0:
      // The keys are read as for the portals of the same table, though no step of this one uses them.
      read_catalogue_selectors(slot, seven_keys());
      ctx.request(read_select(ergohestia::kCategory, "drz", 1));
      return StepEnd::Done;

    case 1:
      select_text(ctx, ergohestia::kCategory, slot.drz, slot.ile_drz, ctx.vehicle_kind_value());
      ctx.request(read_select(ergohestia::kYear, "rok", 2));
      return StepEnd::Done;

    case 2:
      select_text(ctx, ergohestia::kYear, slot.rok, slot.ile_rok, QString::number(q.rok_prod));
      ctx.request(read_select(ergohestia::kMake, "mar", kMakesStep));
      return StepEnd::Done;

    default:
      break;
  }
  if (slot.match_step < kMakesStep) {
    ctx.stop("unknown step");
    return StepEnd::Done;
  }
  if (!make_gate(ctx, kMakesStep)) return StepEnd::Done;

  switch (slot.match_step) {
    case 3:
      select(ctx, ergohestia::kMake, slot.i_mar - 1);
      ctx.request(read_select(ergohestia::kModel, "mdl", 4));
      return StepEnd::Done;

    case 4: {
      const int model = next_weighted_model(slot, q, true);
      if (model == 0) {
        slot.i_mdl = 1;
        ++slot.i_mar;
        return go_back(slot, kMakesStep);
      }
      slot.i_mdl = model;  // the cursor stays on the model tried
      // Sorting moved the entry; the page counts the options as it shows them.
      select(ctx, ergohestia::kModel, slot.mdl[model].idx - 1);
      ctx.request(read_select(ergohestia::kFuel, "pal", 5));
      ctx.release_script();
      return StepEnd::Done;
    }

    case 5: {
      const int fuel = pick_ergohestia_fuel(slot, q.paliwo);
      if (fuel > 0) select(ctx, ergohestia::kFuel, fuel - 1);
      // The table adds rows only as it is scrolled.
      ctx.scroll_to_end(QString::fromLatin1(ergohestia::kTableScroller));
      ctx.request(read_table_rows(QString::fromLatin1(ergohestia::kRows), QStringLiteral("wer"), 6));
      return StepEnd::Done;
    }

    case 6: {
      const int row = pick_ergohestia_row(slot, q);
      if (row == 0) {
        ++slot.i_mdl;
        return go_back(slot, 4);  // the next model in weight order, without reading the models again
      }
      ctx.click(slot.wer[row].v);
      ctx.finish_after_release(slot.mar[slot.i_mar].n + u' ' + slot.mdl[slot.i_mdl].n + u' ' +
                               ergohestia_row(slot.wer[row].n).name);
      return StepEnd::Done;
    }

    default:
      ctx.stop("unknown step");
      return StepEnd::Done;
  }
}

}  // namespace matching
