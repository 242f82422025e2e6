#pragma once
#include <QObject>
#include <QString>
#include <optional>

#include "portal/slots/bridge_tag.h"

struct SlotTable;

namespace portal {

// What a message asks of the rest of the program, beyond the slot fields it
// has already written.
struct BridgeEffects {
  bool handled = false;             // a "msg" tag (also when nothing changed)
  int slot = 0;                     // the slot concerned, 0 when none
  bool start_slot_timer = false;    // "match": the runner resumes
  bool call_set_auto = false;       // a list or answer for the matcher
  bool clear_set_auto_wait = false; // a list reader found no element ("none")
  std::optional<QString> last_premium;  // "oc": to "wait.ini" [OC] s
  // A premium reading answered: its variant (1..3, 0 for none) and whether
  // the refresh sent it ("woc", "w2oc", "w3oc") rather than the script.
  int premium_variant = 0;
  bool refresh_answer = false;
  std::optional<QString> test_text;     // "test": for the hidden developer field
  // The answer of an element or content probe, with the tag's kind and its
  // last token as written (the wait's token).
  bool probe_answer = false;
  QString probe_kind;
  QString probe_token;
};

// Stores one message in the slot table and says what else has to happen.
// `probe_answers_elsewhere`: the wait rules take the probe answers (kind
// "obj", element and content probes alike) and check the wait's token
// themselves; otherwise an "obj" answer "jest" is stored in `objwait` here.
// Every other kind, "inner" among them, stores its step first; "test" goes
// to the hidden developer field and nothing else.
BridgeEffects apply_bridge_message(SlotTable& table, const QString& tag, const QString& value,
                                   bool probe_answers_elsewhere = false);

// The program's side of the bridge: applies each message to the slots and
// tells the rest of the run what else it asks for.
class BridgeMessages : public QObject {
  Q_OBJECT
 public:
  // `probe_answers_elsewhere`: element and content probe answers go out as
  // probe_answered and the wait rules decide about `objwait` (the program);
  // otherwise an "obj" answer "jest" is stored in `objwait` here.
  explicit BridgeMessages(SlotTable& table, bool probe_answers_elsewhere = false, QObject* parent = nullptr)
      : QObject(parent), table_(table), probe_answers_elsewhere_(probe_answers_elsewhere) {}

  // One call of `myextension.sendresulttobrowser` from insurer `id`'s page.
  // The transport has already dropped messages naming another insurer's
  // slot. Returns whether the tag was a "msg" tag.
  bool on_bridge_message(int id, const QString& tag, const QString& value);

 signals:
  // A list reader found no element ("none"): the matcher's wait ends.
  void list_not_found();
  // A first-variant premium arrived: it is kept in "wait.ini" [OC] s.
  void premium_read(const QString& text);
  // A premium reading of slot `slot` was answered (by the script's reading,
  // or by the refresh's); the slot's count of readings on their way is
  // already down by one.
  void premium_answered(int slot, bool refresh);
  // A page's developer probe ("test") for the hidden developer field.
  void test_text_sent(const QString& text);
  // An element or content probe answered (only with probe answers elsewhere).
  void probe_answered(int slot, const QString& kind, const QString& token, const QString& value);
  // The runner's "match" got its list: slot `slot`'s timer goes on
  // (switching on a running timer does not restart it).
  void slot_timer_wanted(int slot);
  // A list or answer for the matcher of slot `slot` (`set_auto`).
  void matcher_answer(int slot);

 private:
  SlotTable& table_;
  bool probe_answers_elsewhere_ = false;
};

// Writes `text` as [OC] s into the INI file at `path`, keeping the rest of
// the file. False when the text cannot be kept in the file (a line break) or
// the file cannot be written.
bool write_last_premium(const QString& path, const QString& text);

}  // namespace portal
