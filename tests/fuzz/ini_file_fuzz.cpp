// The INI layer: a file of any content is read without harm, and every write
// the layer accepts comes back unchanged after a save and a fresh read.
// Input: file text U+0000 section U+0000 key U+0000 value.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fuzz_input.h"
#include "platform/ini_file.h"

namespace {

const QString& scratch_file() {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/velmaro-fuzz-XXXXXX"));
  static const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
  return path;
}

void write_bytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QStringList parts = fuzz::parts_of(fuzz::text_of(data, size), 4);
  const QString& path = scratch_file();
  write_bytes(path, parts[0].toUtf8());

  platform::IniFile ini(path);
  for (const QString& section : ini.sections()) {
    for (const QString& key : ini.keys(section)) {
      (void)ini.read_int(section, key, 0);
      (void)ini.read_bool(section, key, false);
    }
  }

  const QString& section = parts[1];
  const QString& key = parts[2];
  const QString& value = parts[3].trimmed();  // the reader trims values
  const QString before = ini.read_string(section, key, QStringLiteral("<none>"));
  const bool accepted = ini.write_string(section, key, value);
  if (!accepted && ini.read_string(section, key, QStringLiteral("<none>")) != before)
    fuzz::broken("a refused write changed the value");
  if (!ini.save()) return 0;

  platform::IniFile again(path);
  if (accepted && again.read_string(section, key, QStringLiteral("<none>")) != value)
    fuzz::broken("an accepted write did not read back");
  // Everything the first reading saw is still there after the rewrite.
  for (const QString& s : ini.sections())
    for (const QString& k : ini.keys(s))
      if (again.read_string(s, k, QStringLiteral("<none>")) != ini.read_string(s, k, {}))
        fuzz::broken("a rewrite changed another entry");
  return 0;
}
