// The insurer's parameter text: the runner's own lines and the matchers'
// "key=selector" lines.
#include "fuzz_input.h"
#include "matching/catalogue_params.h"
#include "portal/slots/run_params.h"
#include "portal/slots/run_slot.h"

// Feeds the same parameter text to every reader of it. No result is checked, so only crashes and
// sanitizer reports count.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString params = fuzz::text_of(data, size);
  static aa_rec slot;
  // The static slot is reset first, so state left by an earlier input cannot reach this one.
  slot.reset();
  slot.params = params;
  parse_params(slot);
  (void)matching::read_param_lines(params);
  // A fixed map from parameter names to catalogue selectors, built once for all inputs.
  static const matching::SelectorKeys keys = {
      {"marka", matching::Selector::Mar}, {"model", matching::Selector::Mdl}, {"wersja", matching::Selector::Wer},
      {"rok", matching::Selector::Rok},   {"paliwo", matching::Selector::Pal}, {"poj", matching::Selector::Poj},
      {"drzwi", matching::Selector::Drz}, {"nadwozie", matching::Selector::Nad},
  };
  matching::read_catalogue_selectors(slot, keys);
  (void)read_range_line(params, 20);
  return 0;
}
