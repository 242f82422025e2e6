#include "matching/warta_matcher.h"

#include "data/text_routines.h"
#include "matching/catalogue_params.h"
#include "matching/fuel_code.h"
#include "matching/match_text.h"
#include "matching/matching_steps.h"

namespace matching {

namespace {

// The items of a drop-down, read a fixed second after the choice before
// them: a portal slower than that is read while it still shows nothing.
ListRequest read_items(const warta::DropDown& list, const char* kind, int step) {
  return read_item_paths(QString::fromLatin1(list.items), QString::fromLatin1(warta::kItem),
                         QString::fromLatin1(warta::kItemName), QString::fromLatin1(kind), step);
}

QString word_after(const QString& name, const QString& marker) {
  const qsizetype at = name.indexOf(marker);
  if (at < 0) return QString();
  return text_before_char(trim_spaces(name.mid(at + marker.size())), u' ');
}

StepEnd next_make(aa_rec& slot) {
  ++slot.i_mar;
  return go_back(slot, 2);
}

}  // namespace

int pick_warta_make(const aa_rec& slot, const QString& marka) {
  const QString wanted = ascii_upper(marka);
  const int from = slot.i_mar < 1 ? 1 : slot.i_mar;
  // An empty make is equal to no item, as it is contained in none.
  for (int j = from; !wanted.isEmpty() && j <= slot.ile_mar; ++j) {
    if (ascii_upper(slot.mar[j].n) == wanted) return j;
  }
  // Also from the cursor: after going back, a make that has failed is never tried again.
  const QString key = make_key(marka);
  for (int j = from; j <= slot.ile_mar; ++j) {
    if (has(ascii_upper(slot.mar[j].n), key)) return j;
  }
  return 0;
}

WartaTypeTokens warta_type_tokens(const QString& name) {
  return {word_after(name, QStringLiteral("j.:")), word_after(name, QStringLiteral("moc:"))};
}

bool warta_type_fits(const QString& name, const VehicleQuote& quote) {
  const WartaTypeTokens tokens = warta_type_tokens(name);
  // Only the digits count, so a unit glued to the number ("1598cm3") spoils the fit.
  return capacity_within(digits_to_int(tokens.capacity), quote.pojemnosc, 5) &&
         power_fits(digits_to_int(tokens.power), quote.mockw);
}

const WartaMatcher& WartaMatcher::instance() {
  static const WartaMatcher matcher;
  return matcher;
}

StepEnd WartaMatcher::run(MatchContext& ctx) const {
  aa_rec& slot = ctx.slot;
  const VehicleQuote& q = ctx.quote;
  switch (slot.match_step) {
    case 0:
      // The keys are read as for every portal, though no step of this one uses them.
      read_catalogue_selectors(slot, {{"fmarka", Selector::Mar}, {"fmodel", Selector::Mdl}});
      slot.kom.clear();
      ctx.request(ask_value(QString::fromLatin1(warta::kMakeSelect), QStringLiteral("spr"), 1));
      return StepEnd::Done;

    case 1:
      if (!slot.kom.isEmpty()) {
        // The portal already holds a vehicle: the client's own make and model describe it.
        ctx.finish(q.marka + u' ' + q.model);
        return StepEnd::Done;
      }
      ctx.focus_browser();
      ctx.mousedown(
          QString::fromLatin1(q.zzagranicy ? warta::kRegistrationPlaceAbroad : warta::kRegistrationPlaceHome));
      ctx.request(read_items(warta::kMakes, "mar", 2));
      return StepEnd::Done;

    case 2: {
      const int make = pick_warta_make(slot, q.marka);
      if (make == 0) {
        ctx.stop("no make left");
        return StepEnd::Done;
      }
      slot.i_mar = make;
      ctx.search_pick(QString::fromLatin1(warta::kMakes.box), slot.mar[make].v, slot.mar[make].n);
      ctx.request(read_items(warta::kYears, "rok", 3));
      return StepEnd::Done;
    }

    case 3: {
      const QString year = QString::number(q.rok_prod);
      for (int i = 1; i <= slot.ile_rok; ++i) {
        if (ascii_upper(slot.rok[i].n) != year) continue;
        ctx.search_pick(QString::fromLatin1(warta::kYears.box), slot.rok[i].v, slot.rok[i].n);
        ctx.request(read_items(warta::kFuels, "pal", 4));
        return StepEnd::Done;
      }
      return next_make(slot);
    }

    case 4: {
      QString code = fuel_code(q.paliwo, QStringLiteral("Warta"));
      if (code.isEmpty()) code = QStringLiteral("Benzyna");
      for (int i = 1; i <= slot.ile_pal; ++i) {
        if (slot.pal[i].n != code) continue;
        ctx.search_pick(QString::fromLatin1(warta::kFuels.box), slot.pal[i].v, slot.pal[i].n);
        ctx.request(read_items(warta::kModels, "mdl", 5));
        return StepEnd::Done;
      }
      return next_make(slot);
    }

    case 5: {
      const int model = next_weighted_model(slot, q, false);
      if (model > 0) {
        ctx.search_pick(QString::fromLatin1(warta::kModels.box), slot.mdl[model].v, QString());
        ctx.request(read_items(warta::kTypes, "wer", 6));
        return StepEnd::Done;
      }
      slot.i_mdl = 1;
      return next_make(slot);
    }

    case 6:
      slot.i_wer = 1;
      for (int i = slot.i_wer; i <= slot.ile_Wer; ++i) {
        if (!warta_type_fits(slot.wer[i].n, q)) continue;
        ctx.search_pick(QString::fromLatin1(warta::kTypes.box), slot.wer[i].v, QString());
        ctx.finish(slot.mar[slot.i_mar].n + u' ' + slot.mdl[slot.i_mdl - 1].n + u' ' + slot.wer[i].n);
        return StepEnd::Done;
      }
      return go_back(slot, 5);  // the next model in weight order, without reading the models again

    default:
      ctx.stop("unknown step");
      return StepEnd::Done;
  }
}

}  // namespace matching
