#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

#include "data/memtable/memtable_fwd.h"
namespace store {
class Store;
}

// Each insurer's portal names vehicle kinds its own way. Its catalogue entry
// carries a dictionary `Slownik_poj`: entries "label#value#codes" separated
// by "|", the codes separated by ",", e.g. "osobowy#1#1,2|ciężarowy#3#3,4".
namespace quote {

// The value of the first entry whose code list holds `kind` (compared as
// decimal text, exactly; a null kind is the empty text); else the kind's own
// name (the empty text for a null kind).
// Tokens are split like take_token: blanks after a separator are dropped,
// blanks before one stay part of the token (and so block a match).
QString lookup_kind_value(const QString& slownik_poj, std::optional<qint64> kind);

// The value insurer `id` expects for the quote's vehicle kind: its
// dictionary is read from the catalogue store (a missing insurer or store
// gives an empty dictionary), the kind from `tt` (the quote record).
QString get_rodzaj_poj(store::Store* database, qint64 id, const MemTable& tt);

}  // namespace quote
