#pragma once
#include <optional>

#include "data/options/options.h"

namespace test_support {

// The options row kept in memory, as the options store would keep it; counts
// the writes, so tests can see that the options were saved.
struct MemoryOptionsStore {
  std::optional<OptionsRow> row;
  int writes = 0;

  OptionsStoreAccess access() {
    OptionsStoreAccess a;
    a.find_opc = [this] { return row; };
    a.add = [this](const OptionsRow& r) -> std::optional<qint64> {
      row = r;
      row->id = 1;
      return 1;
    };
    a.update = [this](const OptionsRow& r) {
      ++writes;
      row = r;
      return true;
    };
    return a;
  }

  // A fresh options document on this store.
  void load(Options& opc) { opc.wczytaj_opc(access()); }

  // The value as stored (not as held in memory), "" when absent.
  QString stored(const QString& name) {
    Options again;
    again.wczytaj_opc(access());
    return again.get_opc_str(name, QString());
  }
};

}  // namespace test_support
