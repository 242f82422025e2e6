#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "data/options/options_doc.h"

// The row of the options store that holds the document.
struct OptionsRow {
  qint64 id = 0;
  QString nazwa;
  QString opc_json;
};

// What the options need of the options store.
struct OptionsStoreAccess {
  // The first row whose name equals the bound value "opc".
  std::function<std::optional<OptionsRow>()> find_opc;
  // Adds a row; returns its new ID, or nullopt on failure.
  std::function<std::optional<qint64>(const OptionsRow&)> add;
  // Updates all columns of a row.
  std::function<bool(const OptionsRow&)> update;
};

// The named options of the program: one document held in memory from the
// first showing of the main window to the end of the run. Setters change
// only the memory; `zapisz_opc` writes the row.
class Options {
 public:
  // Loads (or, on a new store, creates) the row named "opc".
  void wczytaj_opc(OptionsStoreAccess store);
  // Forgets the record (the store is closing).
  void clear();
  bool loaded() const { return loaded_; }

  QString get_opc_str(const QString& nazwa, const QString& def) const;
  int get_opc_int(const QString& nazwa, int def) const;
  bool set_opc_str(const QString& nazwa, const QString& v);
  bool set_opc_int(const QString& nazwa, int v);
  // Writes the record; false when there is nothing to write or the write
  // failed. A null document (the stored text is no JSON object) is not
  // written, so the stored text stays as it was.
  bool zapisz_opc();

 private:
  bool loaded_ = false;
  qint64 id_ = 0;
  OptionsDoc doc_;
  OptionsStoreAccess store_;
};
