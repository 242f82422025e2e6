#include "matching/wiener_matcher.h"

#include "data/text_routines.h"
#include "matching/capacity_range.h"
#include "matching/catalogue_params.h"
#include "matching/fuel_code.h"
#include "matching/match_text.h"
#include "matching/matching_steps.h"
#include "matching/model_weighting.h"

namespace matching {

namespace {

const SelectorKeys& keys() {
  static const SelectorKeys k = {{"fmarka", Selector::Mar},    {"fmodel", Selector::Mdl},
                                 {"fpaliwo", Selector::Pal},   {"fpojemnosc", Selector::Poj},
                                 {"frok_prod", Selector::Rok}, {"fwersja", Selector::Wer}};
  return k;
}

// The capacity a model text carries: the word after its first "(".
QString capacity_token(const QString& text) {
  QString rest = text;
  take_token(rest, u'(');  // no "(": nothing is left
  return text_before_char(rest, u' ');
}

// The power a model text carries: after its first "," up to "KW" as written.
QString power_token(const QString& text) {
  QString rest = text;
  take_token(rest, u',');
  return text_before_str(rest, QStringLiteral("KW"));
}

// The make cannot be matched: the next one with the make key, from the
// stored make list.
StepEnd next_make(aa_rec& slot) {
  slot.i_mdl = 1;
  ++slot.i_mar;
  return go_back(slot, 1);
}

}  // namespace

int wiener_model_weight(const VehicleQuote& quote, const QString& make_text, const QString& option_text) {
  const QString m = ascii_upper(quote.model);  // not trimmed: "GOLF " is not "GOLF"
  const QString w1 = text_before_char(m, u' ');
  const QString litres = pojemnosc_w_litrach(quote.pojemnosc);
  const QString make = ascii_lower(make_text);
  const QString d = has(make, QStringLiteral("bmw")) ? pierwsza_cyfra(m) : QString();

  const QString& o = option_text;
  const QString u = ascii_upper(o);
  int s = 0;
  QString words = m;
  while (!words.isEmpty()) {
    if (has(u, take_token(words, u' '))) --s;
  }

  if (has(u, m) && capacity_within(digits_to_int(capacity_token(o)), quote.pojemnosc, 3) &&
      power_fits(digits_to_int(power_token(o)), quote.mockw))
    return s;
  if (has(u, m) && has(o, litres)) return s + 10;
  if (has(u, m)) return s + 15;
  if (has(u, w1)) return s + 25;
  if (!d.isEmpty() && has(o, QStringLiteral(" ") + d)) return s + 25;
  if (has(remove_spaces(u), remove_spaces(m))) return s + 30;
  if (has(make, QStringLiteral("merce")) && pre(u, m.left(1))) return s + 40;
  return kNotACandidate;
}

int pick_wiener_year(const aa_rec& slot, qint64 rok_prod) {
  const QString year = QString::number(rok_prod);
  for (int i = 1; i <= slot.ile_rok; ++i) {
    if (slot.rok[i].n == year) return i;
  }
  return 0;
}

QString wiener_fuel_value(const aa_rec& slot, const QString& paliwo) {
  const QString code = fuel_code(paliwo, QStringLiteral("Wiener"));
  if (!code.isEmpty()) return code;
  // The first entry of an empty list is left from an earlier list: it must not be set.
  return slot.ile_pal >= 1 ? slot.pal[1].v : QString();
}

const WienerMatcher& WienerMatcher::instance() {
  static const WienerMatcher matcher;
  return matcher;
}

StepEnd WienerMatcher::run(MatchContext& ctx) const {
  aa_rec& slot = ctx.slot;
  const VehicleQuote& q = ctx.quote;
  if (slot.match_step == 0) {
    read_catalogue_selectors(slot, keys());
    // The makes are on the page from the start: read at once. A page without
    // the make list never answers, and the slot waits.
    ctx.request(read_options_at_once(slot.f_mar, QStringLiteral("mar"), 1));
    return StepEnd::Done;
  }
  if (!make_gate(ctx)) return StepEnd::Done;

  switch (slot.match_step) {
    case 1:
      ctx.set_value(slot.f_mar, slot.mar[slot.i_mar].v);
      slot.i_mdl = slot.i_wer = slot.i_nad = slot.i_pal = slot.i_drz = slot.i_poj = slot.i_rok = 1;
      ctx.request(read_options(slot.f_rok, QStringLiteral("rok"), 2));
      return StepEnd::Done;

    case 2: {
      const int year = pick_wiener_year(slot, q.rok_prod);
      if (year == 0) return next_make(slot);
      ctx.set_value(slot.f_rok, slot.rok[year].v);
      ctx.request(read_options(slot.f_pal, QStringLiteral("pal"), 3));
      return StepEnd::Done;
    }

    case 3:
      // The fuel list serves only for a quote without a fuel.
      ctx.set_value(slot.f_pal, wiener_fuel_value(slot, q.paliwo));
      ctx.request(read_options(slot.f_poj, QStringLiteral("poj"), 4));
      return StepEnd::Done;

    case 4: {
      // A capacity in no range cannot be matched under this make; waiting
      // would leave the slot halted for good.
      const int range = pick_capacity_range(slot, q.pojemnosc);
      if (range == 0) return next_make(slot);
      ctx.set_value(slot.f_poj, slot.poj[range].v);
      ctx.request(read_options(slot.f_mdl, QStringLiteral("mdl"), 5));
      return StepEnd::Done;
    }

    case 5: {
      if (slot.i_mdl == 1) {
        for (int i = 1; i <= slot.ile_mdl; ++i)
          slot.mdl[i].waga = wiener_model_weight(q, slot.mar[slot.i_mar].n, slot.mdl[i].n);
        sortuj_mdl(slot.mdl, 1, slot.ile_mdl);
      }
      while (slot.i_mdl <= slot.ile_mdl && slot.mdl[slot.i_mdl].waga >= kNotACandidate) ++slot.i_mdl;
      // Models used up: the same range would bring the same models again, so the next make.
      if (slot.i_mdl > slot.ile_mdl) return next_make(slot);
      const int model = slot.i_mdl++;
      ctx.set_value(slot.f_mdl, slot.mdl[model].v);
      ctx.request(read_options(slot.f_wer, QStringLiteral("wer"), 6));
      return StepEnd::Done;
    }

    case 6:
      // The first entry is the list's placeholder: the second is the version.
      if (slot.ile_Wer < 2) return go_back(slot, 5);  // the next model, without weighing again
      ctx.set_value(slot.f_wer, slot.wer[2].v);
      ctx.finish(slot.mar[slot.i_mar].n + u' ' + slot.mdl[slot.i_mdl - 1].n + u' ' + slot.wer[2].n);
      return StepEnd::Done;

    default:
      // A step this matcher never asks for: every make is passed over and matching stops.
      slot.i_mar = slot.ile_mar + 1;
      ctx.stop("unknown step");
      return StepEnd::Done;
  }
}

}  // namespace matching
