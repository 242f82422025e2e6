/*
 * Do-nothing host hooks; the z_bazy one returns its argument unchanged.
 */
#include "portal/script/runner_host.h"

QString z_bazy_variables_not_wired(const QString& argument, int, int) { return argument; }
void set_auto_matcher_not_wired(int) {}
void wstaw_kwota_oc_not_wired(int) {}
