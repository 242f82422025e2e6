/*
 * Drives the custom drop-down portal through a numbered step machine. Step 0 reads the selector
 * names and requests the makes. Step 1 sets the make and the fuel and requests the models. Step 2
 * picks the next model by weight and requests its versions. Step 3 picks a version and finishes
 * with the description. Each step sends one request whose step number tells run where to resume;
 * running out of models moves on to the next make, and running out of versions returns to the
 * model step.
 */
#include "matching/allianz_matcher.h"

#include "data/text_routines.h"
#include "matching/catalogue_params.h"
#include "matching/fuel_code.h"
#include "matching/match_text.h"
#include "matching/matching_steps.h"

namespace matching {

namespace {

// Every list is read through the same "field" attribute; the default "|" separator is changed only
// where item labels may hold it.
ListRequest read_items(const char* container, const char* kind, int step, QChar separator = u'|') {
  return read_option_items(QString::fromLatin1(allianz::kField), QString::fromLatin1(container),
                           QString::fromLatin1(kind), step, separator);
}

// Resets the model cursor to the first model, moves to the next make and hands control back to
// step 1 through go_back.
StepEnd next_make(aa_rec& slot) {
  slot.i_mdl = 1;
  ++slot.i_mar;
  return go_back(slot, 1);
}

}  // namespace

QString allianz_fuel(const QString& paliwo) {
  const QString code = fuel_code(paliwo, QStringLiteral("Allianz"));
  return code.isEmpty() ? QStringLiteral("BG") : code;
}

AllianzVersion allianz_version(const QString& text) {
  // The fields are counted from the start, so a version name that itself
  // holds a "-" shifts them and the version is read from the wrong pieces.
  QString rest = text;
  take_token(rest, u'-');
  take_token(rest, u'-');
  AllianzVersion v;
  v.doors = trim_spaces(take_token(rest, u'-'));
  v.capacity = trim_spaces(take_token(rest, u'-'));
  v.power = trim_spaces(take_token(rest, u'-'));
  v.seats = trim_spaces(take_token(rest, u'-'));
  return v;
}

int pick_allianz_version(const aa_rec& slot, const VehicleQuote& quote) {
  const QString doors = QString::number(quote.drzwi);
  const QString seats = QString::number(quote.liczba_miejsc);
  return first_in_passes(slot.ile_Wer, 3, [&](int i, int pass) {
    const AllianzVersion v = allianz_version(slot.wer[i].n);
    // Capacity and power are read with digits_to_int, so every digit in the field counts and other
    // characters are dropped.
    if (!power_fits(digits_to_int(v.power), quote.mockw) ||
        !capacity_within(digits_to_int(v.capacity), quote.pojemnosc, 3))
      return false;
    if (pass == 3) return true;
    if (!has(v.doors, doors)) return false;
    return pass == 2 || has(v.seats, seats);
  });
}

const AllianzMatcher& AllianzMatcher::instance() {
  // A single instance, built on first use; run is const and keeps all progress in the context's
  // slot.
  static const AllianzMatcher matcher;
  return matcher;
}

StepEnd AllianzMatcher::run(MatchContext& ctx) const {
  aa_rec& slot = ctx.slot;
  const VehicleQuote& q = ctx.quote;
  // Step 0 is handled before make_gate is consulted, because no make list has been read yet.
  if (slot.match_step == 0) {
    read_catalogue_selectors(slot, seven_keys());
    ctx.request(read_items(allianz::kMakes, "mar", 1));
    return StepEnd::Done;
  }
  if (!make_gate(ctx)) return StepEnd::Done;

  switch (slot.match_step) {
    case 1:
      // The make select takes the make's name; model and version take the items' keys.
      ctx.set_option(slot.f_mar, slot.mar[slot.i_mar].n);
      ctx.set_value(slot.f_pal, allianz_fuel(q.paliwo));
      reset_cursors_after_make(slot);
      // Model names may hold "|": this list comes "@"-separated.
      ctx.request(read_items(allianz::kModels, "mdlallianz", 2, u'@'));
      return StepEnd::Done;

    case 2: {
      const int model = next_weighted_model(slot, q, true);
      if (model == 0) return next_make(slot);
      ctx.set_option(slot.f_mdl, slot.mdl[model].v);
      ctx.release_script();
      ctx.request(read_items(allianz::kVersions, "wer", 3));
      return StepEnd::Done;
    }

    case 3: {
      const int version = pick_allianz_version(slot, q);
      if (version == 0) return go_back(slot, 2);  // the next model in weight order, without reading the models again
      ctx.set_option(slot.f_wer, slot.wer[version].v);
      ctx.finish_after_release(slot.mar[slot.i_mar].n + u' ' + slot.mdl[slot.i_mdl - 1].n + u' ' + slot.wer[version].n);
      return StepEnd::Done;
    }

    default:
      // Any step number other than 0 to 3 stops matching.
      ctx.stop("unknown step");
      return StepEnd::Done;
  }
}

}  // namespace matching
