#pragma once
#include <QByteArray>
#include <QString>

#include "data/memtable/memtable_fwd.h"
#include "data/bind_to_kb.h"

namespace platform {
class IniFile;
}
namespace store {
class Store;
}

// The insurer table `ttu` behind the insurer grid: the visible insurers of
// the catalogue, each with its tick (selected for the next quote run), its
// speed factor `wait2` and, after a run, its premium and vehicle. The ticks
// and speed factors live in "wait.ini" between program runs; a click also
// writes the tick into the catalogue at once, but the grid never reads it
// back from there.
namespace portal {

inline constexpr const char* kWaitIniFile = "wait.ini";
inline constexpr const char* kWaitSection = "Wait";
inline constexpr const char* kTickKey = "Tak";

inline constexpr int kDefaultSpeed = 8;
inline constexpr int kMinSpeed = 0;
inline constexpr int kMaxSpeed = 10;

// The visible insurers of the catalogue, by name.
inline constexpr const char* kInsurerQuery =
    "select id, nazwa, adres, tak, logo, wait, slownik_poj, wymagane, oc, pojazd from tu "
    "where widoczne=1 order by nazwa";

// Names of the two rows an empty catalogue shows.
inline constexpr const char* kDefaultInsurer = "Compensa";
inline constexpr const char* kSecondDefaultInsurer = "HDI";

// "wait.ini" in the program folder.
QString wait_ini_path(const QString& program_dir);

// The portal address (`adres`) of catalogue definition `id`, as the catalogue
// holds it; empty when the catalogue is closed or has no such definition.
QString catalogue_address(store::Store* Database, int id);

// The speed factor of insurer `nazwa`: [Wait] nazwa, 8 when missing or not a
// number, kept within the grid's 0..10.
int read_speed(const platform::IniFile& ini, const QString& nazwa);
// The tick of insurer `nazwa`: [nazwa] Tak; false when missing or not a number.
bool read_tick(const platform::IniFile& ini, const QString& nazwa);

// Loads `ttu`: the catalogue query, then the column `wait2`, then every row's
// speed and tick from `wait_ini` (the catalogue's own `tak` is replaced) and
// a premium of 0. A catalogue without a visible insurer gives the two default
// rows (in memory only) with `default_address`. When the query fails `notify`
// tells the agent, `ttu` stays as it was and false is returned.
bool zaladuj_tu(MemTable& ttu, store::Store* Database, const platform::IniFile& wait_ini,
                const QString& default_address, const quote::Notifier& notify);

// The same as the main window runs it at its first showing: "wait.ini" of
// `program_dir` and the installation's `default_portal_address`.
bool zaladuj_tu(MemTable& ttu, store::Store* Database, const QString& program_dir, const quote::Notifier& notify);

// Adds the integer column `wait2` to a loaded table, keeping its rows (null
// in the new column). False when the table already has it or is closed.
bool add_wait2_column(MemTable& ttu);

// The two rows an empty catalogue shows: "Compensa" ticked with the built-in
// logo and a premium of 0, "HDI" unticked; no id, no speed factor.
void append_default_rows(MemTable& ttu, const QString& address);

// Writes every catalogue row of an open `ttu`, first to last, into
// "wait.ini" at `path`: [Wait] nazwa = wait2 (null gives 0), [nazwa] Tak =
// tak. Rows without an id (the two default rows) are not written, and every
// other entry of the file stays. A name the file cannot hold is skipped.
// False when the file cannot be written; a closed table, or one with nothing
// to write, leaves the file untouched and gives true.
bool write_wait_ini(const MemTable& ttu, const QString& path);

// The click on a row of the insurer grid: flips `tak` (null counts as false)
// and stores the new state in the catalogue at once. A row without an id
// changes nothing in the store. Returns the new state.
bool toggle_tak(MemTable& ttu, int row, store::Store* Database);

}  // namespace portal
