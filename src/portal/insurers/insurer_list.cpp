#include "portal/insurers/insurer_list.h"

#include <algorithm>

#include "data/memtable/memtable.h"
#include "data/store/record_types.h"
#include "data/store/store.h"
#include "platform/app_paths.h"
#include "platform/ini_file.h"
#include "platform/installation.h"
#include "portal/insurers/default_logo.h"

namespace portal {

namespace {

const QString kWait2 = QStringLiteral("wait2");

}  // namespace

QString wait_ini_path(const QString& program_dir) {
  return platform::join_path(program_dir, QString::fromLatin1(kWaitIniFile));
}

QString catalogue_address(store::Store* Database, int id) {
  if (!Database || id <= 0) return {};
  const std::optional<QVariant> adres = Database->one_field_value(store::TU(), u"adres", QStringLiteral("ID=?"), {id});
  return adres ? adres->toString() : QString();
}

int read_speed(const platform::IniFile& ini, const QString& nazwa) {
  // The grid offers 0..10; a hand-edited file must not stretch the pauses
  // beyond that or make them negative.
  const int speed = ini.read_int(QString::fromLatin1(kWaitSection), nazwa, kDefaultSpeed);
  return std::clamp(speed, kMinSpeed, kMaxSpeed);
}

bool read_tick(const platform::IniFile& ini, const QString& nazwa) {
  return ini.read_bool(nazwa, QString::fromLatin1(kTickKey), false);
}

bool add_wait2_column(MemTable& ttu) {
  if (!ttu.is_open() || ttu.has_column(kWait2)) return false;
  MemTable wider;
  std::vector<memtable::Column> columns = ttu.columns();
  const int old_count = static_cast<int>(columns.size());
  columns.push_back({kWait2, memtable::ColumnType::Integer, 0});
  wider.set_columns(std::move(columns));
  wider.open();
  for (int r = 0; r < ttu.row_count(); ++r) {
    const int w = wider.append_row();
    for (int c = 0; c < old_count; ++c) wider.set_cell(w, c, ttu.cell(r, c));
  }
  ttu.take_contents_of(wider);
  return true;
}

void append_default_rows(MemTable& ttu, const QString& address) {
  const int first = ttu.append_row();
  ttu.set_value(first, u"nazwa", QString::fromLatin1(kDefaultInsurer));
  ttu.set_value(first, u"adres", address);
  ttu.set_value(first, u"tak", true);
  ttu.set_value(first, u"oc", 0.0);
  ttu.set_value(first, u"logo", default_logo_png());

  const int second = ttu.append_row();
  ttu.set_value(second, u"nazwa", QString::fromLatin1(kSecondDefaultInsurer));
  ttu.set_value(second, u"adres", address);
  ttu.set_value(second, u"tak", false);
}

bool zaladuj_tu(MemTable& ttu, store::Store* Database, const platform::IniFile& wait_ini,
                const QString& default_address, const quote::Notifier& notify) {
  // Built aside and swapped in whole, so the grid repaints once and a failed
  // query leaves what it showed.
  MemTable fresh;
  if (!quote::bind_to_kb({&store::TU()}, fresh, QString::fromLatin1(kInsurerQuery), Database, notify)) return false;
  add_wait2_column(fresh);
  for (int r = 0; r < fresh.row_count(); ++r) {
    const QString nazwa = fresh.text(r, u"nazwa");
    fresh.set_value(r, kWait2, read_speed(wait_ini, nazwa));
    fresh.set_value(r, u"tak", read_tick(wait_ini, nazwa));
    fresh.set_value(r, u"oc", 0.0);
  }
  if (fresh.row_count() == 0) append_default_rows(fresh, default_address);
  ttu.take_contents_of(fresh);
  return true;
}

bool zaladuj_tu(MemTable& ttu, store::Store* Database, const QString& program_dir, const quote::Notifier& notify) {
  const platform::IniFile wait_ini(wait_ini_path(program_dir));
  const QString address = platform::installation().value(QString::fromLatin1(platform::kDefaultPortalAddressKey));
  return zaladuj_tu(ttu, Database, wait_ini, address, notify);
}

bool write_wait_ini(const MemTable& ttu, const QString& path) {
  if (!ttu.is_open()) return true;
  platform::IniFile ini(path);
  bool written = false;
  for (int r = 0; r < ttu.row_count(); ++r) {
    // The two rows an empty or missing catalogue shows are no insurers of
    // it: their names may be insurers the agent ticked in an earlier run,
    // whose saved entries must outlive a start without the catalogue.
    if (ttu.integer(r, u"id") <= 0) continue;
    const QString nazwa = ttu.text(r, u"nazwa");
    // A name the file cannot hold (a line break, "]") is refused by the file
    // and skipped here: the other insurers are still written.
    written |= ini.write_int(QString::fromLatin1(kWaitSection), nazwa, static_cast<int>(ttu.integer(r, kWait2)));
    written |= ini.write_bool(nazwa, QString::fromLatin1(kTickKey), ttu.boolean(r, u"tak"));
  }
  // Nothing to write leaves the file as it is, byte for byte.
  if (!written) return true;
  return ini.save();
}

bool toggle_tak(MemTable& ttu, int row, store::Store* Database) {
  if (row < 0 || row >= ttu.row_count()) return false;
  const bool tak = !ttu.boolean(row, u"tak");
  ttu.set_value(row, u"tak", tak);
  const qint64 id = ttu.integer(row, u"id");
  // The two default rows of an empty catalogue exist only in memory.
  if (id > 0 && Database) Database->update_field(store::TU(), id, u"tak", QVariant::fromValue<qint64>(tak ? 1 : 0));
  return tak;
}

}  // namespace portal
