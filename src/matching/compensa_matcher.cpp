/*
 * Drives a step machine over four dependent lists. Step 0 reads the parameters and requests the
 * makes. Each later step sets one entry and requests the next list under the following step
 * number. When a list runs out, the cursor above is reset or advanced and GoBack returns to the
 * earlier step, which tries its next entry from the stored list. The cursors kept in the slot
 * carry the state between calls.
 */
#include "matching/compensa_matcher.h"

#include "data/text_routines.h"
#include "matching/match_text.h"
#include "matching/matching_steps.h"

namespace matching {

BodyParts split_body(const QString& text) {
  QString rest = text;
  BodyParts parts;
  parts.doors = take_token(rest, u'-');
  parts.capacity = take_token(rest, u'-');
  parts.power = rest;
  return parts;
}

int pick_body(const aa_rec& slot, const VehicleQuote& quote) {
  const QString doors = QString::number(quote.drzwi);
  // A body with other doors is taken only when no body with the quote's doors fits on capacity and
  // power. For example, with doors 5 and only "3 - 1598 - 85" listed, that body can fit only on
  // the second pass.
  for (const bool with_doors : {true, false}) {
    for (int i = 1; i <= slot.ile_nad; ++i) {
      // Only the digits count, so a unit after the number ("cm3") spoils the fit.
      const BodyParts parts = split_body(slot.nad[i].n);
      if (with_doors && !has(parts.doors, doors)) continue;
      if (!capacity_equals(digits_to_int(parts.capacity), quote.pojemnosc)) continue;
      if (!power_fits(digits_to_int(parts.power), quote.mockw)) continue;
      return i;
    }
  }
  return 0;
}

const CompensaMatcher& CompensaMatcher::compensa() {
  static const CompensaMatcher matcher({{"marka", Selector::Mar},
                                        {"model", Selector::Mdl},
                                        {"wersja_wyp", Selector::Wer},
                                        {"rodzaj_nad", Selector::Nad}});
  return matcher;
}

const CompensaMatcher& CompensaMatcher::interrisk() {
  static const CompensaMatcher matcher(
      {{"fmarka", Selector::Mar}, {"fmodel", Selector::Mdl}, {"fwersja", Selector::Wer}, {"fnad", Selector::Nad}});
  return matcher;
}

StepEnd CompensaMatcher::run(MatchContext& ctx) const {
  aa_rec& slot = ctx.slot;
  if (slot.match_step == 0) {
    read_params_and_request_makes(ctx, keys_);
    return StepEnd::Done;
  }
  if (!make_gate(ctx)) return StepEnd::Done;

  switch (slot.match_step) {
    case 1:
      ctx.set_value(slot.f_mar, slot.mar[slot.i_mar].v);
      ctx.request(read_options(slot.f_mdl, QStringLiteral("mdl"), 2));
      return StepEnd::Done;

    case 2: {
      const int model = next_weighted_model(slot, ctx.quote, false);
      if (model > 0) {
        ctx.set_value(slot.f_mdl, slot.mdl[model].v);
        ctx.request(read_options(slot.f_wer, QStringLiteral("wer"), 3));
        return StepEnd::Done;
      }
      // Models of this make ran out: the next make, from the stored make list.
      slot.match_step = 1;
      // The model cursor is reset so that the next make's model list is weighed from its start.
      slot.i_mdl = 1;
      ++slot.i_mar;
      return StepEnd::GoBack;
    }

    case 3: {
      const int version = next_with_value(slot.wer, slot.ile_Wer, slot.i_wer);
      if (version > 0) {
        ctx.set_value(slot.f_wer, slot.wer[version].v);
        ctx.request(read_options(slot.f_nad, QStringLiteral("nad"), 4));
        return StepEnd::Done;
      }
      // No version is left: reset the version cursor and return to step 2 for the model after this
      // one.
      slot.match_step = 2;
      slot.i_wer = 1;
      return StepEnd::GoBack;
    }

    case 4: {
      slot.i_nad = 1;
      const int body = pick_body(slot, ctx.quote);
      if (body > 0) {
        ctx.set_value(slot.f_nad, slot.nad[body].v);
        // The model and version cursors stand one past the entries chosen, so the - 1 names them.
        ctx.finish(slot.mar[slot.i_mar].n + u' ' + slot.mdl[slot.i_mdl - 1].n + u' ' + slot.wer[slot.i_wer - 1].n +
                   u' ' + slot.nad[body].n);
        return StepEnd::Done;
      }
      // No body fits: step 3 takes the next version, and the body list is read again for it.
      slot.match_step = 3;
      return StepEnd::GoBack;
    }

    default:
      // A step this matcher never asks for: every make is passed over and matching stops.
      slot.i_mar = slot.ile_mar + 1;
      ctx.stop("unknown step");
      return StepEnd::Done;
  }
}

}  // namespace matching
