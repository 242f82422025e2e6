#include "portal/run/bridge_messages.h"

#include "data/text_routines.h"
#include "platform/ini_file.h"
#include "portal/run/list_reader.h"
#include "portal/slots/run_slot.h"

namespace portal {

namespace {

const QChar kListSeparator = u'|';
const QChar kAllianzListSeparator = u'@';

bool is_slot_index(const std::optional<int>& n) { return n && *n >= kFirstSlot && *n <= kLastSlot; }

// The kinds whose value the matcher reads from `kom` as well.
bool sets_kom(const QString& kind) {
  static const QStringList kinds = {QStringLiteral("mar"), QStringLiteral("mdl"), QStringLiteral("mdlallianz"),
                                    QStringLiteral("wer"), QStringLiteral("pal"), QStringLiteral("poj"),
                                    QStringLiteral("drz"), QStringLiteral("nad"), QStringLiteral("spr"),
                                    QStringLiteral("wait")};
  return kinds.contains(kind);
}

// Stores a list kind's entries; false when `kind` is no list kind.
bool read_list_kind(aa_rec& slot, const QString& kind, const QString& value) {
  if (kind == QLatin1String("mar")) {
    slot.ile_mar = read_list_into(slot.mar, value, kListSeparator);
  } else if (kind == QLatin1String("mdl")) {
    slot.ile_mdl = read_list_into(slot.mdl, value, kListSeparator, true);
  } else if (kind == QLatin1String("mdlallianz")) {
    slot.ile_mdl = read_list_into(slot.mdl, value, kAllianzListSeparator, false);
  } else if (kind == QLatin1String("wer")) {
    slot.ile_Wer = read_list_into(slot.wer, value, kListSeparator);
  } else if (kind == QLatin1String("rok")) {
    slot.ile_rok = read_list_into(slot.rok, value, kListSeparator);
  } else if (kind == QLatin1String("pal")) {
    slot.ile_pal = read_list_into(slot.pal, value, kListSeparator);
  } else if (kind == QLatin1String("poj")) {
    slot.ile_poj = read_list_into(slot.poj, value, kListSeparator);
  } else if (kind == QLatin1String("drz")) {
    slot.ile_drz = read_list_into(slot.drz, value, kListSeparator);
  } else if (kind == QLatin1String("nad")) {
    slot.ile_nad = read_list_into(slot.nad, value, kListSeparator);
  } else {
    return false;
  }
  return true;
}

// 1, 2, 3 for the premium kinds of the script and of the refresh, else 0.
int premium_variant(const QString& kind) {
  static const QStringList kinds = {QStringLiteral("oc"),  QStringLiteral("2oc"),  QStringLiteral("3oc"),
                                    QStringLiteral("woc"), QStringLiteral("w2oc"), QStringLiteral("w3oc")};
  const qsizetype at = kinds.indexOf(kind);
  return at < 0 ? 0 : static_cast<int>(at % 3) + 1;
}

}  // namespace

BridgeEffects apply_bridge_message(SlotTable& table, const QString& name, const QString& value,
                                   bool probe_answers_elsewhere) {
  BridgeEffects effects;
  const BridgeTag tag = parse_bridge_tag(name);

  if (tag.word == BridgeTag::Word::Match) {
    // The runner's "match" waits for this answer whatever it holds ("none" too).
    if (!is_slot_index(tag.n)) return effects;
    effects.slot = *tag.n;
    table.aa[*tag.n].kom = value;
    effects.start_slot_timer = true;
    return effects;
  }
  if (tag.word != BridgeTag::Word::Msg) return effects;

  effects.handled = true;
  // A list reader that found no element answers "none" whatever slot it names.
  if (value == QLatin1String("none")) {
    effects.clear_set_auto_wait = true;
    return effects;
  }
  if (!is_slot_index(tag.n)) return effects;
  effects.slot = *tag.n;
  aa_rec& slot = table.aa[*tag.n];

  // Element and content probes both answer under "obj".
  if (tag.kind == QLatin1String("obj")) {
    // No step: a probe answer must not move a matcher that is waiting for a list.
    effects.probe_answer = true;
    effects.probe_kind = tag.kind;
    effects.probe_token = tag.k_text;
    if (!probe_answers_elsewhere && value == QLatin1String("jest")) slot.objwait = QStringLiteral("jest");
    return effects;
  }

  slot.step = tag.k;
  if (sets_kom(tag.kind)) slot.kom = value;
  if (read_list_kind(slot, tag.kind, value) || tag.kind == QLatin1String("spr") ||
      tag.kind == QLatin1String("wait")) {
    // Only the matcher's own answers move the matcher: a premium tag carries
    // the insurer id where a list tag carries the step.
    slot.match_step = tag.k;
    effects.call_set_auto = true;  // once, after the whole list is stored
  } else if (const int variant = premium_variant(tag.kind); variant > 0) {
    QString* texts[] = {&slot.kwota_oc, &slot.kwota2_oc, &slot.kwota3_oc};
    *texts[variant - 1] = value;
    effects.premium_variant = variant;
    effects.refresh_answer = tag.kind.startsWith(u'w');
    if (effects.refresh_answer) {
      slot.refresh_reads.answered(variant);
    } else {
      slot.premium_reads.answered(variant);
      if (variant == 1) {
        effects.last_premium = value;
        slot.unsaved_premium = value;
      }
    }
  } else if (tag.kind == QLatin1String("test")) {
    effects.test_text = value;
  }
  return effects;
}

bool BridgeMessages::on_bridge_message(int /*id*/, const QString& tag, const QString& value) {
  const BridgeEffects effects = apply_bridge_message(table_, tag, value, probe_answers_elsewhere_);
  if (effects.clear_set_auto_wait) emit list_not_found();
  if (effects.last_premium) emit premium_read(*effects.last_premium);
  if (effects.premium_variant > 0) emit premium_answered(effects.slot, effects.refresh_answer);
  if (effects.test_text) emit test_text_sent(*effects.test_text);
  if (effects.probe_answer && probe_answers_elsewhere_)
    emit probe_answered(effects.slot, effects.probe_kind, effects.probe_token, value);
  if (effects.start_slot_timer) emit slot_timer_wanted(effects.slot);
  if (effects.call_set_auto) emit matcher_answer(effects.slot);
  return effects.handled;
}

bool write_last_premium(const QString& path, const QString& text) {
  platform::IniFile ini(path);
  if (!ini.write_string(QStringLiteral("OC"), QStringLiteral("s"), text)) return false;
  return ini.save();
}

}  // namespace portal
