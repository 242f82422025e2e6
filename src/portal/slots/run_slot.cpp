/*
 * Resets an insurer's slot to the values a new run starts from, and finds the slot in use for an
 * insurer id by scanning the table from slot 1.
 */
#include "portal/slots/run_slot.h"

#include "portal/slots/slot_timer.h"

void aa_rec::reset() {
  s.clear();
  sek.clear();
  ready = false;
  working = false;
  first = true;
  nopopup = false;
  p = 0;
  id = 0;
  ozn.clear();
  // Drops the slot's share of its timer; the slot holds no SlotTimer afterwards.
  t.reset();
  innerwait.clear();
  objwait.clear();
  titlewait.clear();
  pagewait.clear();
  lasttitle.clear();
  lastpage.clear();
  // Same default as the field's initializer, so a reset slot and a new one read dates alike.
  format_daty = QStringLiteral("yyyy-mm-dd");
  pojemnosc.fill(zakres_rec{});
  drzwi.fill(zakres_rec{});
  html.clear();
  ile_mar = ile_mdl = ile_Wer = ile_nad = ile_pal = ile_drz = ile_poj = 0;
  // The list cursors start at 1 because the lists are one-based tables.
  i_mar = i_mdl = i_wer = i_nad = i_pal = i_drz = i_poj = 1;
  step = 0;
  match_step = 0;
  kom.clear();
  f_mar.clear();
  f_mdl.clear();
  f_wer.clear();
  f_nad.clear();
  kwota_oc.clear();
  kwota2_oc.clear();
  kwota3_oc.clear();
  pojazd.clear();
  pass = 0;
  wait = 0;
  skladka_oc.clear();
  skladka2_oc.clear();
  skladka3_oc.clear();
  inwait = false;
  params.clear();
  premium_reads.clear();
  refresh_reads.clear();
  end_held = false;
  end_held_until_ms = 0;
  reads_overdue = false;
  refresh_overdue = false;
  unsaved_premium.reset();
}

int SlotTable::aa_by_id(int id) const {
  // Bounded by both ile_aa and kMaxSlots; the first match wins, so a duplicate id gives the lowest
  // slot.
  for (int k = 1; k <= ile_aa && k <= kMaxSlots; ++k)
    if (aa[k].id == id) return k;
  return 0;
}

aa_rec* SlotTable::slot_of(int id) {
  const int k = aa_by_id(id);
  return k == 0 ? nullptr : &aa[k];
}
