/*
 * Runs the Link4 matcher as a chain of steps keyed by the slot's `match_step`, where each step
 * ends by sending a request whose answer calls `run` again at the next step. Step 0 reads the
 * selectors and asks for the makes. Steps 1 and 2 click the make and then a model. Step 3 sets the
 * fuel and asks for the version rows, and step 4 clicks a version and finishes. When no model or
 * version fits, matching ends as Finished with no `pojazd` written and the script resumes.
 */
#include "matching/link4_matcher.h"

#include "data/text_routines.h"
#include "matching/catalogue_params.h"
#include "matching/fuel_code.h"
#include "matching/match_text.h"
#include "matching/matching_steps.h"

namespace matching {

namespace {

using Finder = ListRequest::Finder;

// Every digit of a field counts: "1598 cm3" reads as 15983 and never fits.
bool capacity_fits(const Link4Version& v, qint64 pojemnosc) {
  // The tolerance of 3 means a difference of 2 fits and 3 does not: 1598 against 1600 fits, 1597
  // against 1600 fails.
  return capacity_within(digits_to_int(v.capacity), pojemnosc, 3);
}

// Ends as Finished without calling `write_vehicle`, so `vehicle_written` stays false, yet the
// timer is switched on and the script runs on.
void end_without_vehicle(MatchContext& ctx, const char* why) {
  ctx.end(MatchOutcome::Finished, why);
  ctx.resume_script();
}

}  // namespace

// The fields are taken in order from a copy, so `text` itself is left as it is.
Link4Version link4_version(const QString& text) {
  QString rest = text;
  Link4Version v;
  v.name = take_token(rest, u';');
  v.capacity = take_token(rest, u';');
  v.power = text_before_char(take_token(rest, u';'), u'/');
  v.doors = take_token(rest, u';');
  return v;
}

// Doors are compared as text, so a quote of 5 doors becomes "5" and fits a doors field such as "5"
// or "3/5".
int pick_link4_version(const aa_rec& slot, const VehicleQuote& quote) {
  const QString doors = QString::number(quote.drzwi);
  // Capacity is tested in every pass, power in passes 1 and 2, and doors only in pass 1, so the
  // looser passes only matter when no row fits the stricter one.
  return first_in_passes(slot.ile_Wer, 3, [&](int i, int pass) {
    const Link4Version v = link4_version(slot.wer[i].n);
    if (!capacity_fits(v, quote.pojemnosc)) return false;
    if (pass == 3) return true;
    if (!power_fits(digits_to_int(v.power), quote.mockw)) return false;
    return pass == 2 || has(v.doors, doors);
  });
}

const Link4Matcher& Link4Matcher::instance() {
  static const Link4Matcher matcher;
  return matcher;
}

StepEnd Link4Matcher::run(MatchContext& ctx) const {
  aa_rec& slot = ctx.slot;
  const VehicleQuote& q = ctx.quote;
  // The answer to step 0 fills the "mar" list and re-enters at step 1.
  if (slot.match_step == 0) {
    read_catalogue_selectors(slot, seven_keys());
    ctx.request(
        read_labelled_inputs(Finder::ClassName, QString::fromLatin1(link4::kMakesClass), QStringLiteral("mar"), 1));
    return StepEnd::Done;
  }
  // Every step after 0 must pass `make_gate`; when it refuses, this call ends with nothing sent.
  if (!make_gate(ctx)) return StepEnd::Done;

  switch (slot.match_step) {
    case 1:
      // For labelled inputs the value `v` is the input's CSS path, so clicking it chooses the
      // make.
      ctx.click(slot.mar[slot.i_mar].v);
      reset_cursors_after_make(slot);
      ctx.request(
          read_labelled_inputs(Finder::ElementId, QString::fromLatin1(link4::kModelPanel), QStringLiteral("mdl"), 2));
      return StepEnd::Done;

    case 2: {
      const int model = next_weighted_model(slot, q, true);
      // A result of 0 means no model is left to try, and this matcher never goes back to the make.
      if (model == 0) {
        end_without_vehicle(ctx, "no model fits");
        return StepEnd::Done;
      }
      ctx.click(slot.mdl[model].v);
      // The fuel list appears with the model's versions, seconds later.
      ctx.request(read_options(slot.f_pal, QStringLiteral("pal"), 3, QStringLiteral("3000")));
      return StepEnd::Done;
    }

    case 3:
      // The fuel list only shows that the select is there; the code is set whatever it offers.
      ctx.set_value(slot.f_pal, fuel_code(q.paliwo, QStringLiteral("Link4")));
      ctx.request(read_labelled_rows(QString::fromLatin1(link4::kVariantPanel), QStringLiteral("wer"), 4,
                                     QStringLiteral("3000")));
      return StepEnd::Done;

    case 4: {
      const int version = pick_link4_version(slot, q);
      if (version == 0) {
        end_without_vehicle(ctx, "no version fits");
        return StepEnd::Done;
      }
      ctx.click(slot.wer[version].v);
      // The portal's version name stands for the model too.
      ctx.finish(slot.mar[slot.i_mar].n + u' ' + link4_version(slot.wer[version].n).name);
      return StepEnd::Done;
    }

    default:
      // Stopped leaves the script halted for this slot.
      ctx.stop("unknown step");
      return StepEnd::Done;
  }
}

}  // namespace matching
