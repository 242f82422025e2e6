/*
 * Converts the store's time values to day serials: the modification stamp through mod_time's
 * packing and wall-clock reading, and list-query date cells, which come either as numbers or as
 * ISO text.
 */
#include "data/store/value_rules.h"

#include <QDateTime>

#include "data/store/mod_time.h"
#include "data/store/serial_time.h"

namespace store {

qint64 mod_time_now() { return mod_time::pack(QDateTime::currentDateTime()); }

double mod_time_to_serial(qint64 stamp) {
  const QDateTime wall_clock = mod_time::wall_clock(stamp);
  return wall_clock.isValid() ? serial_time::from_datetime(wall_clock) : 0;
}

double date_cell_to_serial(const QVariant& cell) {
  if (!cell.isValid() || cell.isNull()) return 0;
  switch (cell.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int:
      return cell.toDouble();
    default:
      return serial_time::from_iso_text(cell.toString());
  }
}

}  // namespace store
