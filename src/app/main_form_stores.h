#pragma once
#include <QString>

#include "data/options/options.h"

namespace store {
class StoreSet;
}

// Where the main window meets its stores: the options row of "tu_opc.db" and
// the messages of start-up failures.

// The options' view of the open options store; empty functions when it is closed.
OptionsStoreAccess options_store_access(store::StoreSet& stores);

// Shown when the insurer catalogue cannot be opened; the program then ends.
QString catalogue_failure_text();
