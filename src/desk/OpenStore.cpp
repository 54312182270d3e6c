/*
 * Picks the store from the location's prefix, compared case-sensitively; a location with neither
 * PostgreSQL scheme goes to SQLite, a mistyped scheme included.
 */
#include "OrderStore.h"
#include "PostgresqlStore.h"
#include "SqliteStore.h"

namespace kelmark::desk {

std::unique_ptr<OrderStore> OpenStore(const std::string& location) {
    if (location.starts_with("postgresql://") || location.starts_with("postgres://")) {
        return std::make_unique<PostgresqlStore>(location);
    }
    return std::make_unique<SqliteStore>(location);
}

} // namespace kelmark::desk
