/*
 * Each override calls its hook when one is set; an empty hook returns the argument unchanged or
 * does nothing.
 */
#include "portal/run/wired_runner_host.h"

QString WiredRunnerHost::z_bazy(const QString& argument, int id, int slot) {
  return z_bazy_hook ? z_bazy_hook(argument, id, slot) : argument;
}

void WiredRunnerHost::set_auto(int slot) {
  if (set_auto_hook) set_auto_hook(slot);
}

void WiredRunnerHost::wstaw_kwota_oc(int slot) {
  if (wstaw_kwota_oc_hook) wstaw_kwota_oc_hook(slot);
}
