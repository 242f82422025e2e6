#include "matching/generali_matcher.h"

#include "data/text_routines.h"
#include "matching/catalogue_params.h"
#include "matching/match_text.h"
#include "matching/matching_steps.h"
#include "platform/decimal_digits.h"

namespace matching {

namespace {

// The portal's own fuel codes, by the ASCII upper case of the quote's fuel.
QString fuel_table(const QString& upper_fuel) {
  static const struct {
    const char* fuel;
    const char* code;
  } kCodes[] = {
      {"BENZYNA", "P"}, {"DIESEL", "D"}, {"ELEKTRYCZNY", "17"}, {"BENZYNA/ELEKTRYCZNY", "10"}, {"BENZYNA/GAZ", "15"}};
  for (const auto& row : kCodes) {
    if (upper_fuel == QLatin1String(row.fuel)) return QString::fromLatin1(row.code);
  }
  return QString();
}

bool list_has_value(const aa_rec& slot, const QString& value) {
  for (int i = 1; i <= slot.ile_pal; ++i) {
    if (slot.pal[i].v == value) return true;
  }
  return false;
}

// The value of the last fuel entry whose upper-case text passes `fits`.
template <typename Fits>
QString last_fitting_value(const aa_rec& slot, Fits fits) {
  QString code;
  for (int i = 1; i <= slot.ile_pal; ++i) {
    if (fits(slot.pal[i].n)) code = slot.pal[i].v;
  }
  return code;
}

const SelectorKeys& keys() {
  static const SelectorKeys k = {{"fmarka", Selector::Mar},     {"fmodel", Selector::Mdl},
                                 {"fdrzwi", Selector::Drz},     {"fpaliwo", Selector::Pal},
                                 {"fpojemnosc", Selector::Poj}, {"frok_prod", Selector::Rok},
                                 {"fwersja", Selector::Wer}};
  return k;
}

// The next make that starts with the make key, from the stored make list.
StepEnd next_make(aa_rec& slot) {
  ++slot.i_mar;
  slot.i_drz = 1;
  return go_back(slot, 1);
}

}  // namespace

QString generali_fuel_code(const aa_rec& slot, const QString& paliwo) {
  if (slot.ile_pal < 1) return QString();
  const QString f = ascii_upper(paliwo);

  QString code = fuel_table(f);
  if (!code.isEmpty() && !list_has_value(slot, code)) {
    if (f == QLatin1String("BENZYNA/GAZ")) code = QStringLiteral("PG");
    if (!list_has_value(slot, code)) code.clear();
  }
  if (code.isEmpty()) {
    QString tail = f;
    const QString head = take_token(tail, u';');
    code = last_fitting_value(
        slot, [&](const QString& text) { return has(ascii_upper(text), head) && (tail.isEmpty() || has(text, tail)); });
  }
  if (code.isEmpty()) {
    const QString first_five = f.left(5);
    code = last_fitting_value(slot, [&](const QString& text) { return has(ascii_upper(text), first_five); });
  }
  if (code.isEmpty()) code = slot.pal[1].v;
  return code;
}

DoorRange door_range(const QString& trimmed_text) {
  const auto digit = [&](qsizetype at) -> int {
    if (at >= trimmed_text.size()) return -1;
    const QChar c = trimmed_text[at];
    return platform::is_ascii_digit(c) ? c.unicode() - u'0' : -1;
  };
  DoorRange range;
  range.low = digit(0) < 0 ? 0 : digit(0);
  range.high = digit(2) < 0 ? 99 : digit(2);
  return range;
}

int next_door_option(aa_rec& slot, qint64 drzwi) {
  while (slot.i_drz <= slot.ile_drz) {
    const QString text = trim_spaces(slot.drz[slot.i_drz].n);
    if (!text.isEmpty()) {
      const DoorRange range = door_range(text);
      if (drzwi <= 0 || (range.low <= drzwi && drzwi <= range.high)) return slot.i_drz++;
    }
    ++slot.i_drz;
  }
  return 0;
}

bool generali_version_fits(const QString& text, const VehicleQuote& quote) {
  const QString upper = ascii_upper(text);
  const qsizetype open = upper.indexOf(u'(');
  // Without "(" nothing is left to read: the capacity reads as 0.
  QString rest = open < 0 ? QString() : upper.mid(open + 1);
  const bool with_doors = has(rest, QStringLiteral("D,"));
  const QString doors = with_doors ? take_token(rest, u',') : QString();
  const QString capacity = take_token(rest, u',');
  const QString power = text_before_str(rest, QStringLiteral("KW"));
  if (with_doors && !has(doors, QString::number(quote.drzwi))) return false;
  // Only the digits count, so a unit written after a number ("1598 cm3") spoils the fit.
  return capacity_equals(digits_to_int(capacity), quote.pojemnosc) && power_fits(digits_to_int(power), quote.mockw);
}

const GeneraliMatcher& GeneraliMatcher::instance() {
  static const GeneraliMatcher matcher;
  return matcher;
}

StepEnd GeneraliMatcher::run(MatchContext& ctx) const {
  aa_rec& slot = ctx.slot;
  const VehicleQuote& q = ctx.quote;
  if (slot.match_step == 0) {
    read_params_and_request_makes(ctx, keys());
    return StepEnd::Done;
  }
  if (!make_gate(ctx)) return StepEnd::Done;

  // Each list is read after the fixed half second of the list request; a
  // portal slower than that is read while it still shows the old list.
  switch (slot.match_step) {
    case 1:
      ctx.set_value(slot.f_mar, slot.mar[slot.i_mar].v);
      slot.i_mdl = slot.i_wer = slot.i_nad = slot.i_pal = slot.i_drz = slot.i_poj = slot.i_rok = 1;
      ctx.request(read_options(slot.f_rok, QStringLiteral("rok"), 2));
      return StepEnd::Done;

    case 2: {
      const QString year = QString::number(q.rok_prod);
      for (int i = 1; i <= slot.ile_rok; ++i) {
        if (slot.rok[i].v != year) continue;
        ctx.set_value(slot.f_rok, year);
        ctx.request(read_options(slot.f_pal, QStringLiteral("pal"), 3));
        return StepEnd::Done;
      }
      return next_make(slot);
    }

    case 3: {
      // An empty fuel list gives nothing to set (its first place holds an
      // entry of an earlier list): this make cannot be matched.
      if (slot.ile_pal < 1) return next_make(slot);
      const QString code = generali_fuel_code(slot, q.paliwo);
      ctx.set_value(slot.f_pal, code);
      ctx.request(read_options(slot.f_poj, QStringLiteral("poj"), 4));
      return StepEnd::Done;
    }

    case 4: {
      const int range = pick_capacity_range(slot, q.pojemnosc);
      if (range == 0) return next_make(slot);  // no range holds the capacity: as a missing year
      ctx.set_value(slot.f_poj, slot.poj[range].v);
      ctx.request(read_options(slot.f_drz, QStringLiteral("drz"), 5));
      return StepEnd::Done;
    }

    case 5: {
      const int doors = next_door_option(slot, q.drzwi);
      if (doors == 0) return next_make(slot);
      ctx.set_value(slot.f_drz, slot.drz[doors].v);
      ctx.request(read_options(slot.f_mdl, QStringLiteral("mdl"), 6));
      return StepEnd::Done;
    }

    case 6: {
      const int model = next_weighted_model(slot, q, true);
      if (model > 0) {
        ctx.set_value(slot.f_mdl, slot.mdl[model].v);
        ctx.request(read_options(slot.f_wer, QStringLiteral("wer"), 7));
        return StepEnd::Done;
      }
      // The next door option, whose fresh model list is weighed again.
      slot.i_mdl = 1;
      return go_back(slot, 5);
    }

    case 7:
      slot.i_wer = 1;
      for (int i = slot.i_wer; i <= slot.ile_Wer; ++i) {
        if (!generali_version_fits(slot.wer[i].n, q)) continue;
        ctx.set_value(slot.f_wer, slot.wer[i].v);
        ctx.finish(slot.mar[slot.i_mar].n + u' ' + slot.mdl[slot.i_mdl - 1].n + u' ' + slot.wer[i].n);
        return StepEnd::Done;
      }
      return go_back(slot, 6);  // the next model in weight order, without reading the models again

    default:
      // A step this matcher never asks for: every make is passed over and matching stops.
      slot.i_mar = slot.ile_mar + 1;
      ctx.stop("unknown step");
      return StepEnd::Done;
  }
}

}  // namespace matching
