/*
 * Builds the scanner service's command strings and the device filter they carry, reading the phone
 * identifiers from the options.
 */
#include "scanning/scan_commands.h"

#include <QStringList>

#include "data/options/options.h"

namespace scanning {

// Slot 3 gives "aztec3_".
QString device_option_name(int slot) { return QStringLiteral("aztec%1_").arg(slot); }

bool is_acceptable_device_id(const QString& id) {
  if (id.isEmpty()) return false;
  for (QChar c : id) {
    // This compares UTF-16 code units, so a letter such as "ą" is refused just like punctuation.
    const char16_t u = c.unicode();
    const bool ascii_alnum = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
    if (!ascii_alnum) return false;
  }
  return true;
}

QString build_id_devs(const Options& opc) {
  QStringList terms;
  for (int slot = 1; slot <= kDeviceSlots; ++slot) {
    const QString id = opc.get_opc_str(device_option_name(slot), QString());
    // Empty or refused slots drop out silently: slots holding "AB12" and "CD34" give
    // "(id_dev='AB12') OR (id_dev='CD34')".
    if (!is_acceptable_device_id(id)) continue;
    terms << QStringLiteral("(id_dev='") + id + QStringLiteral("')");
  }
  return terms.join(QStringLiteral(" OR "));
}

// Each command ends with "|": login_command("X") is "in|X|".
QString login_command(const QString& id_devs) { return QStringLiteral("in|") + id_devs + u'|'; }
QString logout_command(const QString& id_devs) { return QStringLiteral("out|") + id_devs + u'|'; }
QString read_command(const QString& id_devs) { return QStringLiteral("read|") + id_devs + u'|'; }
QString delete_command(const QString& queue_id) { return QStringLiteral("del|") + queue_id + u'|'; }

}  // namespace scanning
