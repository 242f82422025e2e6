/*
 * Splits the insurer's parameter text into key/value lines and copies the values of known keys
 * into the slot's selector fields. A switch maps each selector to its field.
 * read_catalogue_selectors is the entry point. The key tables, such as the shared seven keys, are
 * static and built on first use.
 */
#include "matching/catalogue_params.h"

#include "data/text_routines.h"
#include "portal/slots/run_slot.h"

namespace matching {

std::vector<ParamLine> read_param_lines(const QString& params) {
  std::vector<ParamLine> lines;
  QString rest = params;
  while (!rest.isEmpty()) {
    QString line = take_token_str(rest, QStringLiteral("\r\n"));
    ParamLine parsed;
    parsed.key = take_token_str(line, QStringLiteral("="));
    parsed.value = line;  // take_token_str left it trimmed
    lines.push_back(parsed);
  }
  return lines;
}

QString& selector_field(aa_rec& slot, Selector selector) {
  switch (selector) {
    case Selector::Mar: return slot.f_mar;
    case Selector::Mdl: return slot.f_mdl;
    case Selector::Wer: return slot.f_wer;
    case Selector::Nad: return slot.f_nad;
    case Selector::Drz: return slot.f_drz;
    case Selector::Pal: return slot.f_pal;
    case Selector::Poj: return slot.f_poj;
    case Selector::Rok: return slot.f_rok;
  }
  // Reached only for a value outside the eight enumerators, since a reference must still be
  // returned.
  return slot.f_mar;
}

void read_catalogue_selectors(aa_rec& slot, const SelectorKeys& keys) {
  for (Selector s : {Selector::Mar, Selector::Mdl, Selector::Wer, Selector::Nad, Selector::Drz, Selector::Pal,
                     Selector::Poj, Selector::Rok}) {
    selector_field(slot, s).clear();
  }
  for (const ParamLine& line : read_param_lines(slot.params)) {
    for (const SelectorKey& key : keys) {
      // Every table entry is checked, so two entries with one key name both fill their selectors
      // from the same line.
      if (line.key == QLatin1String(key.key)) selector_field(slot, key.selector) = line.value;
    }
  }
}

const SelectorKeys& seven_keys() {
  static const SelectorKeys keys = {{"fmarka", Selector::Mar}, {"fmodel", Selector::Mdl}, {"fdrzwi", Selector::Drz},
                                    {"fpaliwo", Selector::Pal}, {"fpoj", Selector::Poj},   {"fmoc", Selector::Nad},
                                    {"fwersja", Selector::Wer}};
  return keys;
}

}  // namespace matching
