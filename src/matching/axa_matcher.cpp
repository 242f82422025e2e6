#include "matching/axa_matcher.h"

#include <cmath>

#include "matching/catalogue_params.h"
#include "matching/fuel_code.h"
#include "matching/match_text.h"
#include "matching/matching_steps.h"
#include "matching/option_value_number.h"

namespace matching {

namespace {

// The power values travel in the slot's door list ("fdrzwi"); the bodies,
// and after them the door counts, in its body list.
const SelectorKeys& keys() {
  static const SelectorKeys k = {{"fmarka", Selector::Mar}, {"fmodel", Selector::Mdl},     {"fwersja", Selector::Wer},
                                 {"fdrzwi", Selector::Drz}, {"fpojemnosc", Selector::Poj}, {"fnad", Selector::Nad}};
  return k;
}

QString fixed(const char* selector) { return QString::fromLatin1(selector); }

template <typename Fits>
int first_value(const aa_rec& slot, Fits fits) {
  for (int i = 1; i <= slot.ile_nad; ++i) {
    if (fits(slot.nad[i].v)) return i;
  }
  return 0;
}

int first_non_empty_value(const aa_rec& slot) {
  return first_value(slot, [](const QString& v) { return !v.isEmpty(); });
}

// Nothing fits any more: the next model in weight order, its lists read again.
StepEnd next_model(aa_rec& slot) {
  slot.i_poj = 1;
  return go_back(slot, 2);
}

}  // namespace

bool axa_power_fits(qint64 value, double mockw) { return std::abs(static_cast<double>(value) - mockw) < 3.0; }

int pick_axa_body(const aa_rec& slot, qint64 drzwi) {
  const int fitting = first_value(slot, [&](const QString& v) {
    if (drzwi == 5) return v == QLatin1String("lif") || v == QLatin1String("kb") || v == QLatin1String("hb");
    return drzwi == 4 && v == QLatin1String("sed");
  });
  return fitting > 0 ? fitting : first_non_empty_value(slot);
}

int pick_axa_doors(const aa_rec& slot, qint64 drzwi) {
  const QString wanted = QString::number(drzwi);
  const int fitting = first_value(slot, [&](const QString& v) {
    const bool door_count =
        v == QLatin1String("5") || v == QLatin1String("4") || v == QLatin1String("2") || v == QLatin1String("3");
    return door_count && v == wanted;
  });
  return fitting > 0 ? fitting : first_non_empty_value(slot);
}

int pick_axa_radio(const aa_rec& slot) {
  for (int i = 1; i <= slot.ile_Wer; ++i) {
    const QString& id = slot.wer[i].n;
    if (!id.isEmpty() && id != QLatin1String("null")) return i;
  }
  return 0;
}

QString axa_version_text(const QString& radio_id) { return radio_id.mid(16, 100); }

const AxaMatcher& AxaMatcher::instance() {
  static const AxaMatcher matcher;
  return matcher;
}

StepEnd AxaMatcher::run(MatchContext& ctx) const {
  aa_rec& slot = ctx.slot;
  const VehicleQuote& q = ctx.quote;
  if (slot.match_step == 0) {
    read_params_and_request_makes(ctx, keys());
    return StepEnd::Done;
  }
  if (!make_gate(ctx)) return StepEnd::Done;

  switch (slot.match_step) {
    case 1:
      // Year and steering are set again with each make tried.
      ctx.set_value(slot.f_mar, slot.mar[slot.i_mar].v);
      ctx.set_value(fixed(axa::kProductionYear), QString::number(q.rok_prod));
      ctx.set_value(fixed(axa::kSteering), q.kier_prawa ? QStringLiteral("RIGHT") : QStringLiteral("LEFT"));
      ctx.request(read_options(slot.f_mdl, QStringLiteral("mdl"), 2, QStringLiteral("1000")));
      return StepEnd::Done;

    case 2: {
      const int model = next_weighted_model(slot, q, false);
      if (model > 0) {
        ctx.set_value(slot.f_mdl, slot.mdl[model].v);
        // A second's pause before the capacities are read: the portal fills them late after a model.
        ctx.request(pause(QStringLiteral("wait"), 3, QStringLiteral("1000")));
        return StepEnd::Done;
      }
      slot.i_mdl = 1;
      ++slot.i_mar;
      return go_back(slot, 1);
    }

    case 3:
      ctx.set_value(fixed(axa::kFuel), fuel_code(q.paliwo, QStringLiteral("AXA")));
      ctx.request(read_options(slot.f_poj, QStringLiteral("poj"), 4, QStringLiteral("1000")));
      return StepEnd::Done;

    case 4: {
      const int capacity = next_value_number_fit(slot.poj, slot.ile_poj, slot.i_poj,
                                                 [&](int v) { return capacity_within(v, q.pojemnosc, 2); });
      if (capacity == 0) return next_model(slot);
      ctx.set_value(slot.f_poj, slot.poj[capacity].v);
      ctx.request(read_options(slot.f_drz, QStringLiteral("drz"), 5, QStringLiteral("1000")));
      return StepEnd::Done;
    }

    case 5: {
      const int power =
          next_value_number_fit(slot.drz, slot.ile_drz, slot.i_drz, [&](int v) { return axa_power_fits(v, q.mockw); });
      if (power == 0) {
        // Not the next capacity: the next model.
        slot.i_drz = 1;
        return next_model(slot);
      }
      ctx.set_value(slot.f_drz, slot.drz[power].v);
      ctx.request(read_options(slot.f_nad, QStringLiteral("nad"), 6, QStringLiteral("1000")));
      return StepEnd::Done;
    }

    case 6: {
      // Body and doors never go back: without a fit the first entry is set, or nothing.
      const int body = pick_axa_body(slot, q.drzwi);
      if (body > 0) ctx.set_value(slot.f_nad, slot.nad[body].v);
      ctx.request(read_options(fixed(axa::kDoors), QStringLiteral("nad"), 7));
      return StepEnd::Done;
    }

    case 7: {
      const int doors = pick_axa_doors(slot, q.drzwi);
      if (doors > 0) ctx.set_value(fixed(axa::kDoors), slot.nad[doors].v);
      ctx.request(
          read_radios(QString::fromLatin1(axa::kVersionRadios), QStringLiteral("wer"), 8, QStringLiteral("1000")));
      return StepEnd::Done;
    }

    case 8: {
      // The first radio with an id is taken even when a later one would suit better.
      const int radio = pick_axa_radio(slot);
      if (radio == 0) {
        ctx.stop("no version radio with an id");
        return StepEnd::Done;
      }
      const QString& id = slot.wer[radio].n;
      ctx.click_id(id);
      ctx.finish(slot.mar[slot.i_mar].n + u' ' + slot.mdl[slot.i_mdl - 1].n + u' ' + axa_version_text(id));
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
