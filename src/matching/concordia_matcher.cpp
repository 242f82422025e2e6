#include "matching/concordia_matcher.h"

#include "data/text_routines.h"
#include "matching/catalogue_params.h"
#include "matching/match_text.h"
#include "matching/matching_steps.h"
#include "matching/option_value_number.h"

namespace matching {

namespace {

// The number of seats travels in the slot's door list.
const SelectorKeys& keys() {
  static const SelectorKeys k = {{"fmarka", Selector::Mar},
                                 {"fmodel", Selector::Mdl},
                                 {"fwersja", Selector::Wer},
                                 {"fdrzwi", Selector::Drz},
                                 {"fpojemnosc", Selector::Poj}};
  return k;
}

}  // namespace

int concordia_version_power(const QString& text) {
  const qsizetype kw = text.indexOf(QStringLiteral("kW"));
  if (kw < 0) return 0;
  const QString head = text.left(kw);
  // Without a comma before it every digit up to "kW" counts: "1.6 TDI 77 kW"
  // reads 1677 and never fits. Known weak reading of this portal's texts, kept.
  return digits_to_int(trim_spaces(head.mid(head.lastIndexOf(u',') + 1)));
}

int pick_concordia_seats(const aa_rec& slot, qint64 liczba_miejsc) {
  if (liczba_miejsc > 0) {
    for (int i = 1; i <= slot.ile_drz; ++i) {
      if (leading_int(slot.drz[i].n) == liczba_miejsc) return i;
    }
  }
  for (int i = 1; i <= slot.ile_drz; ++i) {
    if (!slot.drz[i].n.isEmpty()) return i;
  }
  return 0;
}

int pick_concordia_version(const aa_rec& slot, const VehicleQuote& quote) {
  const auto power = [&](int i) { return power_fits(concordia_version_power(slot.wer[i].n), quote.mockw); };
  if (quote.drzwi > 0) {
    // "kW" and " d" as the portal writes them: the texts are not case-folded here.
    const QString doors = QString::number(quote.drzwi) + QStringLiteral(" d");
    for (int i = 1; i <= slot.ile_Wer; ++i) {
      if (has(slot.wer[i].n, doors) && power(i)) return i;
    }
  }
  for (int i = 1; i <= slot.ile_Wer; ++i) {
    if (power(i)) return i;
  }
  return 0;
}

const ConcordiaMatcher& ConcordiaMatcher::instance() {
  static const ConcordiaMatcher matcher;
  return matcher;
}

StepEnd ConcordiaMatcher::run(MatchContext& ctx) const {
  aa_rec& slot = ctx.slot;
  const VehicleQuote& q = ctx.quote;
  if (slot.match_step == 0) {
    read_params_and_request_makes(ctx, keys(), QStringLiteral("1000"));
    return StepEnd::Done;
  }
  if (!make_gate(ctx)) return StepEnd::Done;

  switch (slot.match_step) {
    case 1:
      ctx.set_value(slot.f_mar, slot.mar[slot.i_mar].v);
      ctx.request(read_options(slot.f_mdl, QStringLiteral("mdl"), 2));
      return StepEnd::Done;

    case 2: {
      const int model = next_weighted_model(slot, q, false);
      if (model > 0) {
        ctx.set_value(slot.f_mdl, slot.mdl[model].v);
        ctx.request(read_options(slot.f_poj, QStringLiteral("poj"), 3, QStringLiteral("1000")));
        return StepEnd::Done;
      }
      slot.i_mdl = 1;
      ++slot.i_mar;
      return go_back(slot, 1);
    }

    case 3: {
      const int capacity = next_value_number_fit(slot.poj, slot.ile_poj, slot.i_poj,
                                                 [&](int v) { return capacity_within(v, q.pojemnosc, 2); });
      if (capacity > 0) {
        ctx.set_value(slot.f_poj, slot.poj[capacity].v);
        ctx.request(read_options(slot.f_drz, QStringLiteral("drz"), 4, QStringLiteral("2000")));
        return StepEnd::Done;
      }
      slot.i_poj = 1;
      return go_back(slot, 2);  // the next model in weight order, without reading the models again
    }

    case 4: {
      const int seats = pick_concordia_seats(slot, q.liczba_miejsc);
      // An entry without a value (a placeholder) cannot be set: the next capacity.
      if (seats == 0 || slot.drz[seats].v.isEmpty()) return go_back(slot, 3);
      ctx.set_value(slot.f_drz, slot.drz[seats].v);
      ctx.request(read_options(slot.f_wer, QStringLiteral("wer"), 5, QStringLiteral("2000")));
      return StepEnd::Done;
    }

    case 5: {
      slot.i_wer = 1;
      const int version = pick_concordia_version(slot, q);
      // The capacity cursor already stands past the capacity tried: the one right after it comes next.
      if (version == 0) return go_back(slot, 3);
      ctx.set_value(slot.f_wer, slot.wer[version].v);
      ctx.finish(slot.mar[slot.i_mar].n + u' ' + slot.mdl[slot.i_mdl - 1].n + u' ' + slot.wer[version].n);
      return StepEnd::Done;
    }

    default:
      // A step this matcher never asks for: every make is passed over and matching stops.
      slot.i_mar = slot.ile_mar + 1;
      ctx.stop("unknown step");
      return StepEnd::Done;
  }
}

}  // namespace matching
