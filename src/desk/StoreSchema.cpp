/*
 * Holds the SQL that builds the desk's tables, as one script for SQLite and one for PostgreSQL,
 * and hands out the script for a wanted version. Both scripts create the same tables and columns,
 * so a change to one has to be made in the other too. The views returned point at string literals,
 * so they stay valid for the whole run.
 */
#include "StoreSchema.h"

#include "OrderStore.h"

namespace kelmark::desk {
namespace {

// Version 1: orders with their bytes and idempotency keys, the history of
// every status change, makers, API tokens and sign-in sessions.
constexpr std::string_view kSqliteVersion1 = R"(
CREATE TABLE orders (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  received TEXT NOT NULL,
  file BLOB NOT NULL,
  check_code TEXT NOT NULL,
  company TEXT NOT NULL,
  device TEXT NOT NULL,
  verdict TEXT NOT NULL,
  status TEXT NOT NULL,
  client TEXT NOT NULL,
  idempotency_key TEXT UNIQUE
);
CREATE TABLE status_changes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  order_id INTEGER NOT NULL REFERENCES orders (id),
  status TEXT NOT NULL,
  note TEXT NOT NULL,
  who TEXT NOT NULL,
  at TEXT NOT NULL
);
CREATE INDEX status_changes_by_order ON status_changes (order_id);
CREATE TABLE makers (name TEXT PRIMARY KEY, password_hash TEXT NOT NULL);
CREATE TABLE tokens (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  secret_hash TEXT NOT NULL
);
CREATE TABLE sessions (
  id_hash TEXT PRIMARY KEY,
  maker TEXT NOT NULL,
  csrf_token TEXT NOT NULL,
  expires INTEGER NOT NULL
);
)";

// PostgreSQL's INTEGER has 32 bits, so ids, references and the expiry are BIGINT or BIGSERIAL here
// where SQLite's INTEGER already holds 64. In both databases UNIQUE lets many rows have a NULL
// idempotency_key, so orders without a key don't collide.
constexpr std::string_view kPostgresqlVersion1 = R"(
CREATE TABLE orders (
  id BIGSERIAL PRIMARY KEY,
  received TEXT NOT NULL,
  file BYTEA NOT NULL,
  check_code TEXT NOT NULL,
  company TEXT NOT NULL,
  device TEXT NOT NULL,
  verdict TEXT NOT NULL,
  status TEXT NOT NULL,
  client TEXT NOT NULL,
  idempotency_key TEXT UNIQUE
);
CREATE TABLE status_changes (
  id BIGSERIAL PRIMARY KEY,
  order_id BIGINT NOT NULL REFERENCES orders (id),
  status TEXT NOT NULL,
  note TEXT NOT NULL,
  who TEXT NOT NULL,
  at TEXT NOT NULL
);
CREATE INDEX status_changes_by_order ON status_changes (order_id);
CREATE TABLE makers (name TEXT PRIMARY KEY, password_hash TEXT NOT NULL);
CREATE TABLE tokens (
  id BIGSERIAL PRIMARY KEY,
  name TEXT NOT NULL,
  secret_hash TEXT NOT NULL
);
CREATE TABLE sessions (
  id_hash TEXT PRIMARY KEY,
  maker TEXT NOT NULL,
  csrf_token TEXT NOT NULL,
  expires BIGINT NOT NULL
);
)";

} // namespace

std::string_view SchemaMigration(StoreKind kind, int version) {
    // Raising kSchemaVersion stops the build here until this function is looked at again.
    static_assert(kSchemaVersion == 1, "each schema version has its migration here");
    if (version == 1) {
        return kind == StoreKind::Sqlite ? kSqliteVersion1 : kPostgresqlVersion1;
    }
    // Reached for version 0, negative numbers and anything above 1.
    throw StoreError("no migration to schema version " + std::to_string(version));
}

} // namespace kelmark::desk
