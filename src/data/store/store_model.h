#pragma once
#include <QList>
#include <QString>
#include <memory>

#include "data/store/record_types.h"

// One model per store file: the record types the file holds, in order.
namespace store {

struct StoreModel {
  QString root = QStringLiteral("root");
  QList<const RecordType*> types;

  bool contains(const RecordType& type) const;
  // The record type of a table of this model, nullptr when absent.
  const RecordType* find(QStringView table) const;
};

// The four models of the program; the caller owns the result.
std::unique_ptr<StoreModel> CreateTuModel();     // TU
std::unique_ptr<StoreModel> CreatePassModel();   // Pass
std::unique_ptr<StoreModel> CreateOpcjeModel();  // Opcje
std::unique_ptr<StoreModel> CreateDaneModel();   // AuthGroup, AuthUser, Dane

}  // namespace store
