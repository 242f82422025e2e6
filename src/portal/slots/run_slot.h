#pragma once
#include <QString>
#include <array>
#include <memory>
#include <optional>

class SlotTimer;

// A range of quote values and the value the portal expects for it
// (capacities, doors). An entry whose upper bound is below 1 is empty.
struct zakres_rec {
  int i1 = 0;
  int i2 = 0;
  QString v;
};

// A plain entry of a list read from a portal.
struct opcja_rec {
  QString n;  // text shown by the portal
  QString v;  // option value, or element path for lists that are not select boxes
};

// A weighted entry (makes, models): lower weight is better, 100 = not a candidate.
struct mdl_rec {
  QString n;
  QString v;
  int waga = 0;
  int idx = 0;  // position in the list as read, 1-based
  bool ok = false;
};

// A fixed-size table indexed from 1, as the scripts and matchers count.
// Out-of-range reads give an empty entry and writes are dropped, so a page
// that sends too long a list cannot write past the table.
template <typename T, int N>
class OneBased {
 public:
  static constexpr int kSize = N;
  T& operator[](int i) {
    if (i < 1 || i > N) {
      scratch_ = T{};
      return scratch_;
    }
    return items_[i - 1];
  }
  const T& operator[](int i) const {
    static const T empty{};
    if (i < 1 || i > N) return empty;
    return items_[i - 1];
  }
  void fill(const T& value) { items_.fill(value); }

 private:
  std::array<T, N> items_{};
  T scratch_{};
};

// Premium reads handed to a page and not answered yet, per variant (1..3).
// The page answers each one later, through the bridge; a premium written
// before its answer came would be lost.
struct PremiumReads {
  std::array<int, 3> waiting{};

  void sent(int variant) {
    if (variant >= 1 && variant <= 3) ++waiting[variant - 1];
  }
  void answered(int variant) {
    if (variant >= 1 && variant <= 3 && waiting[variant - 1] > 0) --waiting[variant - 1];
  }
  bool any() const { return waiting[0] > 0 || waiting[1] > 0 || waiting[2] > 0; }
  void clear() { waiting.fill(0); }
};

// One insurer's place in a quote run: its remaining script, waits, timer,
// lists read from the portal, premiums and the chosen vehicle.
struct aa_rec {
  QString s;                 // rest of the script still to run, CR LF separated
  QString sek;               // the script as loaded; kept, not read
  bool ready = false;        // reserved
  bool working = false;      // the script is active
  bool first = true;         // until the first tick after the portal's first load
  bool nopopup = false;      // swallow the next pop-up of this tab
  int p = 0;                 // reserved
  int id = 0;                // insurer id; Tag of the slot's browser and timer
  QString ozn;               // insurer name; insurer rules compare it exactly
  std::shared_ptr<SlotTimer> t;
  QString innerwait;         // waiting for an element's content
  QString objwait;           // waiting for an element; "jest" once it is there
  QString titlewait;         // waiting for a text in the title
  QString pagewait;          // waiting for a text in the address
  QString lasttitle;
  QString lastpage;
  QString format_daty = QStringLiteral("yyyy-mm-dd");
  OneBased<zakres_rec, 20> pojemnosc;
  OneBased<zakres_rec, 5> drzwi;
  QString html;              // reserved
  OneBased<mdl_rec, 256> mar;
  OneBased<mdl_rec, 512> mdl;
  OneBased<opcja_rec, 512> wer;
  OneBased<opcja_rec, 64> nad;
  OneBased<opcja_rec, 64> drz;
  OneBased<opcja_rec, 64> pal;
  OneBased<opcja_rec, 64> poj;
  OneBased<opcja_rec, 150> rok;
  int ile_mar = 0;
  int ile_mdl = 0;
  int ile_Wer = 0;
  int ile_nad = 0;
  int ile_pal = 0;
  int ile_drz = 0;
  int ile_poj = 0;
  int ile_rok = 0;
  int i_mar = 1;
  int i_mdl = 1;
  int i_wer = 1;
  int i_nad = 1;
  int i_pal = 1;
  int i_drz = 1;
  int i_poj = 1;
  int i_rok = 1;
  int step = 0;              // the step number of the last "msg" answer, whatever its kind
  int match_step = 0;        // where the matcher stands: set by the matcher's own answers and by the matcher
  QString kom;
  QString f_mar;
  QString f_mdl;
  QString f_wer;
  QString f_nad;
  QString f_drz;
  QString f_pal;
  QString f_poj;
  QString f_rok;
  QString kwota_oc;
  QString kwota2_oc;
  QString kwota3_oc;
  QString pojazd;
  int pass = 0;              // reserved
  int wait = 0;              // speed factor; stretches the script's pauses
  QString skladka_oc;
  QString skladka2_oc;
  QString skladka3_oc;
  bool inwait = false;
  QString params;
  int wait_tick = 0;

  // Beyond the portal's own fields: the premiums on their way.
  PremiumReads premium_reads;   // the script's premium reads not answered yet
  PremiumReads refresh_reads;   // the refresh's
  bool end_held = false;        // the script's end waits for premium_reads ...
  qint64 end_held_until_ms = 0;   // ... until then at the latest (on the runner's clock)
  // The end went on without some answers: each is written when it comes.
  bool reads_overdue = false;
  bool refresh_overdue = false;   // the same for the refresh's write
  // The first premium read since the row was last written; it goes to
  // "wait.ini" with the row, not between the variants.
  std::optional<QString> unsaved_premium;

  // Writes the reset values of a new run; the lists, f_drz..f_rok, ile_rok,
  // i_rok and wait_tick keep what they had.
  void reset();
};

inline constexpr int kMaxSlots = 29;

// The slot table of a run: slots 1..29, of which 1..ile_aa are in use.
struct SlotTable {
  OneBased<aa_rec, kMaxSlots> aa;
  int ile_aa = 0;

  // The lowest slot in use whose insurer id is `id`; 0 when none.
  int aa_by_id(int id) const;
  // The slot in use for `id`, or nullptr.
  aa_rec* slot_of(int id);
};
