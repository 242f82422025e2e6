#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

#include "data/memtable/memtable_fwd.h"
#include "portal/script/date_format.h"
#include "portal/script/portal_login.h"

struct aa_rec;

// The values behind the template variables of the page-action scripts: a
// script argument such as "%data_od" or "%kod5cyfr" becomes the text to type,
// read from the quote record, the agent's portal login and the run slot.
// Anything that is not a variable, or whose condition is not met (an unset
// date, an insurer-specific variable used for another insurer), comes back
// exactly as written.
class TemplateVariables {
 public:
  struct Sources {
    const MemTable* tt = nullptr;                       // the quote record
    std::function<PortalLogin(int id)> portal_login;    // the agent's login to insurer `id`
    std::function<QString(int id)> vehicle_kind_value;  // get_rodzaj_poj for insurer `id`
    // The current local date and time, read by its wall-clock fields.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    date_format::Separators separators;
  };

  explicit TemplateVariables(Sources sources) : sources_(std::move(sources)) {}

  // `s` is a script argument, `id` the insurer id, `slot` its run slot (for
  // `format_daty`, `ozn` and the capacity and door tables).
  QString z_bazy(const QString& s, int id, const aa_rec& slot) const;

 private:
  Sources sources_;
};
