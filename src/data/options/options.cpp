/*
 * Keeps one options document, loaded from and written back to a single store row through the
 * callbacks in OptionsStoreAccess. wczytaj_opc must run first: until then the getters return their
 * defaults and the setters change nothing.
 */
#include "data/options/options.h"

void Options::wczytaj_opc(OptionsStoreAccess store) {
  clear();
  store_ = std::move(store);
  if (!store_.find_opc) return;
  if (std::optional<OptionsRow> row = store_.find_opc()) {
    id_ = row->id;
    doc_ = OptionsDoc::from_json_text(row->opc_json);
    loaded_ = true;
    return;
  }
  // With no stored row, an empty object is used and a new row is added; if that fails, id_ stays 0
  // and zapisz_opc will not write.
  OptionsRow fresh{0, QStringLiteral("opc"), QStringLiteral("{}")};
  doc_ = OptionsDoc::empty_object();
  if (store_.add) {
    if (std::optional<qint64> id = store_.add(fresh)) id_ = *id;
  }
  loaded_ = true;
}

void Options::clear() {
  loaded_ = false;
  id_ = 0;
  doc_ = OptionsDoc();
}

QString Options::get_opc_str(const QString& nazwa, const QString& def) const {
  if (!loaded_) return def;
  return doc_.text_of(nazwa).value_or(def);
}

int Options::get_opc_int(const QString& nazwa, int def) const {
  if (!loaded_) return def;
  return doc_.int_of(nazwa).value_or(def);
}

bool Options::set_opc_str(const QString& nazwa, const QString& v) {
  if (loaded_) doc_.set_text(nazwa, v);
  return true;
}

bool Options::set_opc_int(const QString& nazwa, int v) {
  if (loaded_) doc_.set_int(nazwa, v);
  return true;
}

bool Options::zapisz_opc() {
  if (!loaded_ || !store_.update || id_ == 0) return false;
  // A stored text that is no JSON object loads as a null document, which no
  // setter changes; writing it back would only replace that text with "".
  if (doc_.is_null()) return false;
  return store_.update(OptionsRow{id_, QStringLiteral("opc"), doc_.to_json_text()});
}
