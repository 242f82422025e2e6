#include "matching/tuw_matcher.h"

#include "data/text_routines.h"
#include "matching/catalogue_params.h"
#include "matching/fuel_code.h"
#include "matching/match_text.h"
#include "matching/matching_steps.h"
#include "platform/decimal_digits.h"

namespace matching {

namespace {

ListRequest read_list(const QString& element_id, const char* kind, int step) {
  return read_options_by_id(element_id, QString::fromLatin1(kind), step);
}

// The next option from `cursor` on with a value whose signed number passes `fits`.
template <typename List, typename Fits>
int next_fitting_value(const List& list, int count, int& cursor, Fits fits) {
  for (int i = next_with_value(list, count, cursor); i != 0; i = next_with_value(list, count, cursor)) {
    // The values carry their sign: "-5" is below any capacity, not 0.
    if (fits(platform::leading_signed_int(list[i].v))) return i;
  }
  return 0;
}

StepEnd next_make(aa_rec& slot) {
  ++slot.i_mar;
  return go_back(slot, 1);
}

}  // namespace

QString tuw_door_value(const aa_rec& slot, qint64 drzwi) {
  // No doors in the quote would otherwise pick the first text without a
  // number (the placeholder): it counts as no value, so the next rule applies.
  for (int i = 1; drzwi > 0 && i <= slot.ile_drz; ++i) {
    if (leading_int(slot.drz[i].n) == drzwi) return slot.drz[i].v;
  }
  for (int i = 1; i <= slot.ile_drz; ++i) {
    if (leading_int(slot.drz[i].n) > 0) return slot.drz[i].v;
  }
  return QString();
}

QString tuw_fuel_value(const aa_rec& slot, const QString& paliwo) {
  const QString code = fuel_code(paliwo, QStringLiteral("TUW"));
  if (!code.isEmpty()) return code;
  // The list's first place holds an earlier list's entry when this one is empty.
  return slot.ile_pal > 0 ? slot.pal[1].v : QString();
}

int next_tuw_capacity(aa_rec& slot, qint64 pojemnosc) {
  return next_fitting_value(slot.poj, slot.ile_poj, slot.i_poj,
                            [&](qint64 n) { return capacity_within(n, pojemnosc, 3); });
}

int next_tuw_power(aa_rec& slot, double mockw) {
  return next_fitting_value(slot.nad, slot.ile_nad, slot.i_nad, [&](qint64 n) { return power_fits(n, mockw); });
}

const TuwMatcher& TuwMatcher::instance() {
  static const TuwMatcher matcher;
  return matcher;
}

StepEnd TuwMatcher::run(MatchContext& ctx) const {
  aa_rec& slot = ctx.slot;
  const VehicleQuote& q = ctx.quote;
  if (slot.match_step == 0) {
    read_catalogue_selectors(slot, seven_keys());
    ctx.request(read_list(slot.f_mar, "mar", 1));
    return StepEnd::Done;
  }
  if (!make_gate(ctx)) return StepEnd::Done;

  switch (slot.match_step) {
    case 1:
      // The portal takes the make's name, typed; its list only offers the names.
      ctx.set_value(QString::fromLatin1(tuw::kMakeInput), slot.mar[slot.i_mar].n);
      reset_cursors_after_make(slot);
      ctx.request(read_list(slot.f_mdl, "mdl", 2));
      return StepEnd::Done;

    case 2: {
      const int model = next_weighted_model(slot, q, true);
      if (model == 0) {
        slot.i_mdl = 1;
        return next_make(slot);
      }
      ctx.set_value(QString::fromLatin1(tuw::kModelInput), slot.mdl[model].n);
      ctx.request(read_list(slot.f_drz, "drz", 3));
      return StepEnd::Done;
    }

    case 3:
      ctx.set_value_id(slot.f_drz, tuw_door_value(slot, q.drzwi));
      ctx.request(read_list(slot.f_pal, "pal", 4));
      return StepEnd::Done;

    case 4:
      ctx.set_value_id(slot.f_pal, tuw_fuel_value(slot, q.paliwo));
      ctx.request(read_list(slot.f_poj, "poj", 5));
      return StepEnd::Done;

    case 5: {
      const int capacity = next_tuw_capacity(slot, q.pojemnosc);
      if (capacity == 0) {
        slot.i_poj = 1;
        return go_back(slot, 2);  // the next model in weight order, without reading the models again
      }
      ctx.set_value_id(slot.f_poj, slot.poj[capacity].v);
      ctx.request(read_list(slot.f_nad, "nad", 6));
      return StepEnd::Done;
    }

    case 6: {
      const int power = next_tuw_power(slot, q.mockw);
      if (power == 0) {
        slot.i_nad = 1;
        return go_back(slot, 5);  // the next capacity
      }
      ctx.set_value_id(slot.f_nad, slot.nad[power].v);
      ctx.request(read_list(slot.f_wer, "wer", 7));
      return StepEnd::Done;
    }

    case 7: {
      slot.i_wer = 1;
      int cursor = slot.i_wer;
      const int version = next_with_value(slot.wer, slot.ile_Wer, cursor);
      if (version == 0) return next_make(slot);
      ctx.set_value_id(slot.f_wer, slot.wer[version].v);
      ctx.finish(slot.mar[slot.i_mar].n + u' ' + slot.mdl[slot.i_mdl - 1].n + u' ' + slot.wer[version].n);
      return StepEnd::Done;
    }

    default:
      ctx.stop("unknown step");
      return StepEnd::Done;
  }
}

}  // namespace matching
