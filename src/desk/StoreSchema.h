#pragma once
// The tables of the desk's store, as each kind of database spells them: the
// statements that bring a store from one schema version to the next.

#include <string_view>

namespace kelmark::desk {

enum class StoreKind { Sqlite, Postgresql };

// The statements that bring a store of version - 1 to version (from 1).
std::string_view SchemaMigration(StoreKind kind, int version);

} // namespace kelmark::desk
