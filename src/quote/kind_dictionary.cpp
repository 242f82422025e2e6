#include "quote/kind_dictionary.h"

#include "data/memtable/memtable.h"
#include "data/store/store.h"
#include "data/text_routines.h"
#include "quote/quote_reader.h"
#include "quote/vehicle_kinds.h"

namespace quote {

QString lookup_kind_value(const QString& slownik_poj, std::optional<qint64> kind) {
  const qint64 code = kind.value_or(0);
  // The quote's kind read as text: a kind that is not set is the empty text
  // (it matches only an empty code), never "0".
  const QString wanted = kind ? QString::number(*kind) : QString();
  QString rest = slownik_poj;
  while (!rest.isEmpty()) {
    QString entry = take_token(rest, u'|');
    take_token(entry, u'#');  // the label is for people only
    const QString value = take_token(entry, u'#');
    while (!entry.isEmpty()) {
      if (take_token(entry, u',') == wanted) return value;
    }
  }
  return vehicle_type_name(code);
}

QString get_rodzaj_poj(store::Store* database, qint64 id, const MemTable& tt) {
  QString dictionary;
  if (database) {
    const std::optional<QVariant> v =
        database->one_field_value(store::TU(), u"Slownik_poj", QStringLiteral("ID=?"), {id});
    if (v && v->isValid()) dictionary = v->toString();
  }
  return lookup_kind_value(dictionary, QuoteReader(tt).kind());
}

}  // namespace quote
