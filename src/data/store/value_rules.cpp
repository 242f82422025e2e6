#include "data/store/value_rules.h"

#include <QDateTime>

#include "data/store/serial_time.h"

namespace store {

qint64 mod_time_now() { return QDateTime::currentSecsSinceEpoch(); }

double mod_time_to_serial(qint64 stamp) {
  if (stamp == 0) return 0;
  const QDateTime local = QDateTime::fromSecsSinceEpoch(stamp).toLocalTime();
  // Keep the wall-clock reading, dropping the zone.
  return serial_time::from_datetime(QDateTime(local.date(), local.time(), Qt::UTC));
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
