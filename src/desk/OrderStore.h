#pragma once
// Where the desk keeps its orders, accounts and sign-in sessions. Two kinds
// of store keep them alike: SQLite in one file (the default) and PostgreSQL
// (shared by several desk processes). Every value is bound, never spliced
// into a statement; an order is on disk before AddOrder returns.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelmark::desk {

using OrderId = std::int64_t;

// What the desk makes of a file it accepts, before it is stored.
struct NewOrder {
    std::string file;      // the bytes exactly as received
    std::string checkCode; // "XXXX-XXXX"
    std::string company;   // UTF-8, as the file holds it
    std::string device;    // the device row the file names
    std::string verdict;   // the file check's verdict ("ok")
    std::string client;    // the sender's address
    std::string received;  // ISO-8601 UTC, "2026-12-18T10:22:33Z"
    std::optional<std::string> idempotencyKey;
};

struct OrderRecord {
    OrderId id = 0;
    std::string received, checkCode, company, device, verdict, status, client;
};

struct StatusChange {
    std::string status; // "received", "confirmed", …
    std::string note;
    std::string who; // a maker's or a token's name; the client's address for "received"
    std::string at;  // ISO-8601 UTC
};

enum class AddOutcome {
    Created,    // a new order
    Replayed,   // the key was used before with the same bytes: that order
    KeyConflict // the key was used before with other bytes: nothing stored
};

struct AddResult {
    AddOutcome outcome = AddOutcome::Created;
    OrderRecord order; // empty on KeyConflict
};

struct TokenRecord {
    std::int64_t id = 0;
    std::string name;
    std::string secretHash; // the stored PBKDF2 hash of the token's secret
};

// A maker's sign-in. The cookie carries the session's secret; the store keeps
// only its SHA-256 (hex), so a copy of the database opens no session.
struct Session {
    std::string idHash;
    std::string maker;
    std::string csrfToken;
    std::int64_t expires = 0; // seconds since the epoch
};

class OrderStore {
public:
    virtual ~OrderStore() = default;

    // Stores an order, durably, unless its idempotency key was used before.
    // The order starts as "received", with that change in its history.
    virtual AddResult AddOrder(const NewOrder& order) = 0;
    // Newest first: at most limit orders with an id below `before` (all when
    // none is given).
    virtual std::vector<OrderRecord> ListOrders(int limit, std::optional<OrderId> before) = 0;
    virtual std::optional<OrderRecord> FindOrder(OrderId id) = 0;
    virtual std::optional<std::string> OrderFile(OrderId id) = 0;
    // Sets the order's status and records the change, if the order's status
    // is still `from`; false when there is no such order of that status.
    virtual bool ChangeStatus(OrderId id, const std::string& from, const StatusChange& change) = 0;
    // Oldest first.
    virtual std::vector<StatusChange> StatusHistory(OrderId id) = 0;

    // Makers sign in to the desk's pages with a name and a password.
    virtual void SetMakerPassword(const std::string& name, const std::string& passwordHash) = 0;
    virtual std::optional<std::string> MakerPasswordHash(const std::string& name) = 0;

    // API tokens: the id is the token's public part.
    virtual std::int64_t AddToken(const std::string& name, const std::string& secretHash) = 0;
    virtual std::optional<TokenRecord> FindToken(std::int64_t id) = 0;

    virtual void AddSession(const Session& session) = 0;
    // A session that has not expired at `now`.
    virtual std::optional<Session> FindSession(const std::string& idHash, std::int64_t now) = 0;
    virtual void RemoveSession(const std::string& idHash) = 0;
    virtual void RemoveExpiredSessions(std::int64_t now) = 0;
};

// The schema version this program writes; a store migrates an older one
// when it opens, and refuses a newer one.
inline constexpr int kSchemaVersion = 1;

// An error of the store: the database cannot be opened, read or written.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens the store a location names: "postgresql://…" or "postgres://…" a
// PostgreSQL database, anything else a SQLite file (made when missing).
std::unique_ptr<OrderStore> OpenStore(const std::string& location);

} // namespace kelmark::desk
