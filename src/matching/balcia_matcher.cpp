/*
 * Matches only a make and a model, on a portal with two plain select lists. Step 0 reads the
 * selector names and requests the makes. Step 1 picks and sets the make and requests the models.
 * Step 2 picks and sets the model and finishes with the description. There is no fallback to
 * another make or model: a miss at either step stops matching. Each pick compares ASCII
 * upper-cased labels in page order, in passes from exact to loose.
 */
#include "matching/balcia_matcher.h"

#include <functional>

#include "data/text_routines.h"
#include "matching/match_text.h"
#include "matching/matching_steps.h"

namespace matching {

namespace {

// The first entry in page order that is a hit; a hit counts only with a value.
template <typename List>
int first_hit(const List& list, int count, const std::function<bool(const QString& upper_text)>& is_hit) {
  // Entries run from 1 to count. The first matching label ends the search even when its value is
  // empty; 0 is then returned, so the caller moves on to its next pass.
  for (int j = 1; j <= count; ++j) {
    if (is_hit(ascii_upper(list[j].n))) return list[j].v.isEmpty() ? 0 : j;
  }
  return 0;
}

}  // namespace

int pick_balcia_make(const aa_rec& slot, const QString& marka) {
  // The portal writes these two makes its own way.
  QString k = ascii_upper(marka);
  if (k.left(4) == QLatin1String("VOLK")) k = QStringLiteral("VW");
  if (k.left(5) == QLatin1String("SKODA")) k = QStringLiteral("ŚKODA");

  // An exact label match on the rewritten make comes first; only when it finds nothing is a
  // containment test on make_key tried.
  if (const int j = first_hit(slot.mar, slot.ile_mar, [&](const QString& t) { return t == k; })) return j;
  const QString key = make_key(marka);  // the quote's own make, not the rewritten one
  return first_hit(slot.mar, slot.ile_mar, [&](const QString& t) { return has(t, key); });
}

int pick_balcia_model(const aa_rec& slot, const QString& model, const QString& make_text) {
  const QString m = ascii_upper(model);
  QString rest = m;
  // w1 is the model's first word and c its first letter; for example "A4 AVANT" gives w1 "A4" and
  // c "A".
  const QString w1 = take_token(rest, u' ');
  const QString c = w1.left(1);
  // The last pass counts only when the make's label, in lower case, contains "merce".
  const bool mercedes = has(ascii_lower(make_text), QStringLiteral("merce"));

  // Passes from strict to loose: the whole model equal, the whole model contained, the first word
  // contained, the first word contained with all blanks removed from both, then pre on the first
  // letter.
  const std::function<bool(const QString&)> passes[] = {
      [&](const QString& t) { return t == m; },
      [&](const QString& t) { return has(t, m); },
      [&](const QString& t) { return has(t, w1); },
      [&](const QString& t) { return has(remove_spaces(t), remove_spaces(w1)); },
      [&](const QString& t) { return mercedes && pre(t, c); },
  };
  for (const auto& pass : passes) {
    if (const int j = first_hit(slot.mdl, slot.ile_mdl, pass)) return j;
  }
  return 0;
}

const BalciaMatcher& BalciaMatcher::instance() {
  static const BalciaMatcher matcher;
  return matcher;
}

StepEnd BalciaMatcher::run(MatchContext& ctx) const {
  aa_rec& slot = ctx.slot;
  switch (slot.match_step) {
    case 0:
      read_params_and_request_makes(ctx, {{"fmarka", Selector::Mar}, {"fmodel", Selector::Mdl}});
      return StepEnd::Done;

    case 1: {
      const int make = pick_balcia_make(slot, ctx.quote.marka);
      if (make == 0) {
        ctx.stop("no make fits");
        return StepEnd::Done;
      }
      ctx.set_value(slot.f_mar, slot.mar[make].v);
      // i_mar is stored so that step 2 can read the chosen make's label for the model passes and
      // for the description.
      slot.i_mar = make;
      // This portal fills its model list slowly.
      ctx.request(read_options(slot.f_mdl, QStringLiteral("mdl"), 2, QStringLiteral("1000")));
      return StepEnd::Done;
    }

    case 2: {
      const QString make_text = slot.mar[slot.i_mar].n;
      const int model = pick_balcia_model(slot, ctx.quote.model, make_text);
      if (model == 0) {
        ctx.stop("no model fits");
        return StepEnd::Done;
      }
      ctx.set_value(slot.f_mdl, slot.mdl[model].v);
      ctx.finish(make_text + u' ' + slot.mdl[model].n);
      return StepEnd::Done;
    }

    default:
      // Any other step only clears the wait; it neither stops nor finishes the match.
      ctx.clear_wait();
      return StepEnd::Done;
  }
}

}  // namespace matching
