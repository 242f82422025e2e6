/*
 * Builds an insurer catalogue database from a folder tree. read_catalogue visits each subfolder
 * that holds a definition file, in name order. read_catalogue_folder turns that folder's
 * definition, script, parameter and logo files into a CatalogueEntry. write_catalogue stores all
 * entries in a fresh database built beside the target and then renamed over it. The first folder
 * that cannot be read stops the whole read, with its reason in `error`.
 */
#include "portal/insurers/insurer_list_catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include "data/store/record_types.h"
#include "data/store/store.h"
#include "data/store/store_model.h"
#include "platform/ini_file.h"

namespace portal {

namespace {

std::optional<QByteArray> read_bytes(const QString& path) {
  QFile f(path);
  // A missing file reads as empty bytes; only one that exists but cannot be opened is an error.
  if (!f.exists()) return QByteArray();
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return f.readAll();
}

// Always returns false, so callers can return fail(...) in one line; `error` may be null.
bool fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

QString to_crlf(const QString& text) {
  QString lines = text;
  // CRLF is folded first, then lone CR. For example, "a\r\nb\rc\n" becomes "a\nb\nc\n", loses its
  // trailing break, and ends as "a\r\nb\r\nc".
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QChar(u'\r'), QChar(u'\n'));
  while (lines.endsWith(u'\n')) lines.chop(1);
  lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return lines;
}

QString portal_address(const QString& base_url, const QString& relative) {
  if (relative.isEmpty()) return {};
  const QUrl url(relative);
  // An address that has its own scheme is kept as given, and base_url is ignored.
  if (!url.scheme().isEmpty()) return relative;
  QString base = base_url;
  while (base.endsWith(u'/')) base.chop(1);
  QString rest = relative;
  while (rest.startsWith(u'/')) rest.remove(0, 1);
  return base + u'/' + rest;
}

std::optional<CatalogueEntry> read_catalogue_folder(const QString& folder, const QString& base_url, QString* error) {
  const QDir dir(folder);
  const QString definition = dir.filePath(QString::fromLatin1(kDefinitionFile));
  if (!QFileInfo::exists(definition)) {
    fail(error, QStringLiteral("%1: no %2").arg(folder, QString::fromLatin1(kDefinitionFile)));
    return std::nullopt;
  }
  const platform::IniFile ini(definition);
  const QString section = QString::fromLatin1(kDefinitionSection);
  // Missing keys read as empty text, and every value is trimmed.
  auto text = [&](const char* key) { return ini.read_string(section, QString::fromLatin1(key), {}).trimmed(); };
  auto number = [&](const char* key, double* out) {
    const QString value = text(key);
    // A missing or empty number keeps the entry's default; only text that is present but not a
    // number fails.
    if (value.isEmpty()) return true;
    bool ok = false;
    *out = QLocale::c().toDouble(value, &ok);
    return ok;
  };

  CatalogueEntry entry;
  entry.nazwa = text("nazwa");
  if (entry.nazwa.isEmpty()) {
    fail(error, QStringLiteral("%1: the definition has no nazwa").arg(definition));
    return std::nullopt;
  }
  entry.adres = portal_address(base_url, text("adres"));
  // widoczne is true when the key is absent.
  entry.widoczne = ini.read_bool(section, QStringLiteral("widoczne"), true);
  entry.Slownik_poj = text("Slownik_poj");
  entry.Wymagane = text("Wymagane");
  entry.Uwagi = text("Uwagi");
  entry.pojazd = text("pojazd");
  if (!number("wait", &entry.wait) || !number("oc", &entry.oc)) {
    fail(error, QStringLiteral("%1: wait and oc must be numbers").arg(definition));
    return std::nullopt;
  }

  const auto script = read_bytes(dir.filePath(QString::fromLatin1(kScriptFile)));
  const auto params = read_bytes(dir.filePath(QString::fromLatin1(kParamsFile)));
  const auto logo = read_bytes(dir.filePath(QString::fromLatin1(kLogoFile)));
  // Any of the three files that exists but cannot be read fails the folder; missing ones are fine.
  if (!script || !params || !logo) {
    fail(error, QStringLiteral("%1: a file cannot be read").arg(folder));
    return std::nullopt;
  }
  // Script and params are decoded as UTF-8 and stored with CRLF line breaks; the logo stays as raw
  // bytes.
  entry.Sek = to_crlf(QString::fromUtf8(*script));
  entry.Params = to_crlf(QString::fromUtf8(*params));
  entry.logo = *logo;
  return entry;
}

std::optional<std::vector<CatalogueEntry>> read_catalogue(const QString& catalogue_dir, const QString& base_url,
                                                          QString* error) {
  const QDir dir(catalogue_dir);
  if (!dir.exists()) {
    fail(error, QStringLiteral("%1: no such folder").arg(catalogue_dir));
    return std::nullopt;
  }
  std::vector<CatalogueEntry> entries;
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString folder = dir.filePath(name);
    // Subfolders without a definition file are skipped quietly, where read_catalogue_folder would
    // report them as errors.
    if (!QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(kDefinitionFile)))) continue;
    std::optional<CatalogueEntry> entry = read_catalogue_folder(folder, base_url, error);
    // One bad folder discards every entry read so far.
    if (!entry) return std::nullopt;
    entries.push_back(std::move(*entry));
  }
  // A folder without any definitions gives an empty list, not an error.
  return entries;
}

bool write_catalogue(const std::vector<CatalogueEntry>& entries, const QString& out_path, QString* error) {
  // The database is built under "<out_path>.new", so a failed build leaves the catalogue at
  // out_path as it was until the final rename.
  const QString building = out_path + QStringLiteral(".new");
  // A leftover from an earlier build is removed, so the build starts from no file.
  QFile::remove(building);
  {
    // The model and the store live only in this block, so the database is closed before the file
    // is renamed.
    std::unique_ptr<store::StoreModel> model = store::CreateTuModel();
    QString open_error;
    // No password opens the built-in "Admin" account of the catalogue.
    std::unique_ptr<store::Store> db = store::Store::connect(*model, {building, {}, true, {}}, &open_error);
    if (!db) return fail(error, QStringLiteral("%1: %2").arg(building, open_error));
    if (!db->create_missing_tables()) return fail(error, QStringLiteral("%1: %2").arg(building, db->last_error()));
    for (const CatalogueEntry& e : entries) {
      store::Record rec(store::TU());
      rec.set_text(u"nazwa", e.nazwa);
      rec.set_text(u"adres", e.adres);
      rec.set_blob(u"logo", e.logo);
      // Every entry starts unticked; widoczne comes from its definition.
      rec.set_boolean(u"tak", false);
      rec.set_text(u"Uwagi", e.Uwagi);
      rec.set_text(u"Sek", e.Sek);
      rec.set_boolean(u"widoczne", e.widoczne);
      rec.set_number(u"wait", e.wait);
      rec.set_text(u"Slownik_poj", e.Slownik_poj);
      rec.set_text(u"Wymagane", e.Wymagane);
      rec.set_number(u"oc", e.oc);
      rec.set_text(u"pojazd", e.pojazd);
      rec.set_text(u"Params", e.Params);
      // add returning 0 is a failure. The error is read first, then the store is closed before its
      // half-built file is removed.
      if (db->add(rec) == 0) {
        const QString why = db->last_error();
        db.reset();
        QFile::remove(building);
        return fail(error, QStringLiteral("%1: %2").arg(e.nazwa, why));
      }
    }
  }
  // The old file is removed first because QFile::rename does not overwrite an existing target.
  QFile::remove(out_path);
  if (!QFile::rename(building, out_path)) return fail(error, QStringLiteral("%1: cannot be written").arg(out_path));
  return true;
}

}  // namespace portal
