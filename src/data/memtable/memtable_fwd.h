/*
 * Forward declaration of MemTable for headers that only pass tables by reference.
 */
#pragma once

namespace memtable {
class MemTable;
}
using memtable::MemTable;
