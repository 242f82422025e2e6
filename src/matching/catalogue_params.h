#pragma once
#include <QString>
#include <vector>

struct aa_rec;

// The catalogue parameter lines "key=selector" that a matcher reads from the
// insurer's parameter text (which also holds the script runner's own lines).
namespace matching {

// Which of the slot's eight selectors a key fills.
enum class Selector { Mar, Mdl, Wer, Nad, Drz, Pal, Poj, Rok };

struct SelectorKey {
  const char* key;  // compared exactly, case-sensitively
  Selector selector;
};
using SelectorKeys = std::vector<SelectorKey>;

// One "key=value" line as the matchers read it.
struct ParamLine {
  QString key;    // text before the first "=", not trimmed; the whole line without "="
  QString value;  // text after the first "=", trimmed of blanks
};

// The lines of `params`, split at CR LF only. Each line after the first has
// lost its surrounding blanks; the first keeps its leading ones.
std::vector<ParamLine> read_param_lines(const QString& params);

// The slot field that holds a selector.
QString& selector_field(aa_rec& slot, Selector selector);

// Clears all eight selectors, then fills the ones whose key occurs in the
// slot's `params` (a later line with the same key wins). Clearing first keeps
// a selector of an earlier run or another insurer out of this one.
void read_catalogue_selectors(aa_rec& slot, const SelectorKeys& keys);

// The seven keys that several portals share, "fpoj" for the capacities and
// "fmoc" for the powers (kept in `f_nad`).
const SelectorKeys& seven_keys();

}  // namespace matching
