// The date formats of the scripts: any format text, any day serial.
// Input: eight bytes of a double (the serial), then the format.
#include <cstring>

#include "fuzz_input.h"
#include "portal/script/date_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double serial = 0;
  std::memcpy(&serial, data, sizeof serial);
  const QString format = fuzz::text_of(data + sizeof serial, size - sizeof serial);
  (void)date_format::format_serial(serial, format);
  (void)date_format::format_serial(45000.5, format, {u'/', u'-'});
  (void)date_format::format_date(QDateTime(QDate(2019, 11, 12), QTime(23, 59, 59)), format);
  (void)date_format::format_date(QDateTime(), format);
  return 0;
}
