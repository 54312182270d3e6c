/*
 * Stores orders, status changes, makers, tokens and sessions in an SQLite file through one
 * connection, which mutex_ guards. New orders take a longer path: callers queue them, one caller
 * commits the whole queue in one transaction, and the others wait for the outcome. A commit that
 * leaves a long log wakes a background thread, which copies the log into the database over a
 * connection of its own. The constructor migrates the schema before that thread starts, and the
 * destructor ends the thread before it closes the main connection.
 */
#include "SqliteStore.h"

#include "StoreSchema.h"

#include <sqlite3.h>

#include <utility>

namespace kelmark::desk {
namespace {

// The message is that of the connection's latest call, so this must run before another call on it.
// A null db means SQLite could not even allocate the handle.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw StoreError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// One prepared statement; its values bound from 1 in the order given.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) : db_(db) {
        // The length is passed, so the text need not end in a null. On failure SQLite leaves the
        // statement null, so nothing is lost though the destructor will not run.
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_,
                               nullptr) != SQLITE_OK) {
            Fail(db, "cannot prepare a statement");
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's text may be gone
        // by the time of Step.
        Check(sqlite3_bind_text(statement_, ++bound_, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& BindBlob(std::string_view bytes) {
        Check(sqlite3_bind_blob(statement_, ++bound_, bytes.data(), static_cast<int>(bytes.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(std::int64_t value) {
        Check(sqlite3_bind_int64(statement_, ++bound_, value));
        return *this;
    }
    // A missing text still uses up its placeholder, as NULL, so that later values keep their
    // positions.
    Statement& BindOptional(const std::optional<std::string>& text) {
        if (text) {
            return Bind(*text);
        }
        Check(sqlite3_bind_null(statement_, ++bound_));
        return *this;
    }

    // Whether a row came.
    bool Step() {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) {
            return true;
        }
        // A statement without rows, such as an INSERT, ends in SQLITE_DONE and gives false; a
        // broken constraint or a lock held too long throws.
        if (result != SQLITE_DONE) {
            Fail(db_, "cannot run a statement");
        }
        return false;
    }
    // Takes the length from SQLite, so bytes with nulls inside come back whole. SQLite gives a
    // null pointer for NULL and for an empty blob alike, and both become an empty string.
    std::string Text(int column) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
        return bytes
                   ? std::string(bytes,
                                 static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                   : std::string();
    }
    std::int64_t Integer(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    void Check(int result) {
        if (result != SQLITE_OK) {
            Fail(db_, "cannot bind a value");
        }
    }
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    // The position bound last. Nothing sets it back, so a Statement serves one set of values.
    int bound_ = 0;
};

// Runs one or more statements parted by semicolons and stops at the first that fails. SQLite
// allocates the error text, which is freed here once copied.
void Execute(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError("cannot change the database: " + message);
    }
}

// A transaction that rolls back unless committed.
class Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here, and
    // what the transaction reads cannot be changed by others before it writes.
    explicit Transaction(sqlite3* db) : db_(db) { Execute(db, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done_) {
            // The result is ignored: a destructor must not throw, and SQLite may already have
            // rolled back by itself after an error.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        Execute(db_, "COMMIT");
        // Set only once COMMIT has succeeded, so a failed commit is still rolled back.
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

// ReadOrder takes these columns by position, so the two must change together.
constexpr std::string_view kOrderColumns =
    "id, received, check_code, company, device, verdict, status, client";

OrderRecord ReadOrder(const Statement& row) {
    return OrderRecord{row.Integer(0), row.Text(1), row.Text(2), row.Text(3),
                       row.Text(4),    row.Text(5), row.Text(6), row.Text(7)};
}

// The rest is joined in as SQL, so values belong in placeholders and not in this text.
std::string Select(std::string_view rest) {
    std::string sql = "SELECT ";
    sql += kOrderColumns;
    sql += " FROM orders ";
    sql += rest;
    return sql;
}

} // namespace

SqliteStore::SqliteStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite hands out a handle even when opening fails; its message must be copied before the
        // close that frees it.
        std::string message = "cannot open " + path + ": " + sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw StoreError(message);
    }
    // Waits up to 10 seconds for a lock that another connection holds, instead of failing at once.
    sqlite3_busy_timeout(db_, 10000);
    try {
        // The log is synced at every commit: an order is on disk when
        // AddOrder returns.
        Execute(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
        Migrate();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the connection is closed by hand
        // here and below.
        sqlite3_close(db_);
        throw;
    }
    // In place of SQLite's own checkpoint, which runs inside the commit
    // that fills the log past its mark and holds that order's answer.
    sqlite3* checkpointDb = nullptr;
    // The file exists by now, so this connection does not ask to create it. The synchronous
    // setting belongs to a connection and has to be made again here.
    if (sqlite3_open_v2(path.c_str(), &checkpointDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK ||
        sqlite3_exec(checkpointDb, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
        std::string message = "cannot open " + path + " twice: " + sqlite3_errmsg(checkpointDb);
        sqlite3_close(checkpointDb);
        sqlite3_close(db_);
        throw StoreError(message);
    }
    sqlite3_busy_timeout(checkpointDb, 10000);
    // Registering a hook replaces the one behind SQLite's automatic checkpoints. From here on the
    // thread owns checkpointDb and closes it when it ends.
    sqlite3_wal_hook(db_, &SqliteStore::Committed, this);
    checkpointer_ = std::thread([this, checkpointDb] { Checkpoints(checkpointDb); });
}

SqliteStore::~SqliteStore() {
    {
        // Set under the lock, so that the thread cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(checkpointMutex_);
        closing_ = true;
    }
    checkpointWake_.notify_one();
    // The thread uses this object's members, so it must have ended before they go.
    checkpointer_.join();
    sqlite3_close(db_);
}

// SQLite calls this on the committing thread right after a commit, while the store's method still
// holds mutex_. It therefore only raises a flag and wakes the thread. An error returned here would
// reach the caller of the commit, although the data is already committed.
int SqliteStore::Committed(void* store, sqlite3*, const char*, int logPages) {
    // SQLite's own mark: about 4 MiB of log.
    constexpr int kCheckpointPages = 1000;
    if (logPages >= kCheckpointPages) {
        auto* self = static_cast<SqliteStore*>(store);
        {
            std::lock_guard lock(self->checkpointMutex_);
            self->checkpointWanted_ = true;
        }
        self->checkpointWake_.notify_one();
    }
    return SQLITE_OK;
}

void SqliteStore::Checkpoints(sqlite3* db) {
    for (;;) {
        std::unique_lock lock(checkpointMutex_);
        checkpointWake_.wait(lock, [this] { return checkpointWanted_ || closing_; });
        if (closing_) {
            break;
        }
        // Cleared before the copy starts: a commit that asks during the copy sets it again and
        // gets another round. The lock is released first too, so that Committed need not wait for
        // the copy.
        checkpointWanted_ = false;
        lock.unlock();
        // Passive: it copies what no reader still needs and never waits for
        // the orders' connection. The log starts over at the next commit
        // after a whole copy.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    sqlite3_close(db);
}

int SqliteStore::SchemaVersion() {
    std::lock_guard lock(mutex_);
    Statement version(db_, "PRAGMA user_version");
    version.Step();
    return static_cast<int>(version.Integer(0));
}

// Reads the version and applies the missing steps in one write transaction. With version 1 found
// and 3 wanted, steps 2 and 3 run; a failure in step 3 undoes step 2 as well. When two processes
// open the file at once, the second waits for the lock and then finds the new version.
void SqliteStore::Migrate() {
    Transaction transaction(db_);
    Statement read(db_, "PRAGMA user_version");
    read.Step();
    const int found = static_cast<int>(read.Integer(0));
    if (found > kSchemaVersion) {
        throw StoreError("the database has schema version " + std::to_string(found) +
                         ", newer than this program's " + std::to_string(kSchemaVersion));
    }
    for (int version = found + 1; version <= kSchemaVersion; ++version) {
        Execute(db_, std::string(SchemaMigration(StoreKind::Sqlite, version)).c_str());
    }
    Execute(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    transaction.Commit();
}

// Orders that arrive during a commit share the next one. If B and C come while A commits, they
// queue; when A is done, one of them commits both with a single transaction. The queue holds
// pointers to objects on the callers' stacks, which works because no caller leaves before its
// order is marked done.
AddResult SqliteStore::AddOrder(const NewOrder& order) {
    PendingOrder mine;
    mine.order = &order;
    std::unique_lock lock(pendingMutex_);
    pending_.push_back(&mine);
    while (!mine.done) {
        if (committing_) {
            // Waking does not mean this order is stored: it may have been queued after that batch
            // was taken. The loop tests again, and this caller may then commit the next batch
            // itself.
            pendingDone_.wait(lock);
            continue;
        }
        // This caller commits what is waiting, its own order among it.
        committing_ = true;
        std::vector<PendingOrder*> batch;
        // Leaves pending_ empty for newcomers. This caller's order is still in it, since a batch
        // taken earlier would have been marked done before committing_ was cleared.
        batch.swap(pending_);
        // The commit runs without this lock, so other callers can join the queue meanwhile.
        lock.unlock();
        CommitTogether(batch);
        lock.lock();
        committing_ = false;
        for (PendingOrder* pending : batch) {
            // Once the lock is released, an owner that sees this may return and its PendingOrder
            // is gone, so the batch must not be touched after that.
            pending->done = true;
        }
        pendingDone_.notify_all();
    }
    if (mine.error) {
        std::rethrow_exception(mine.error);
    }
    return mine.result;
}

// Stores a batch with one commit and leaves a result or an error in each order. Exceptions from
// the database work are kept there instead of thrown, so that AddOrder can go on to wake the
// waiting callers.
void SqliteStore::CommitTogether(const std::vector<PendingOrder*>& batch) {
    std::lock_guard lock(mutex_);
    try {
        Transaction transaction(db_);
        for (PendingOrder* pending : batch) {
            // The savepoint confines a failure to its own order; the others in the batch are still
            // committed.
            Execute(db_, "SAVEPOINT one_order");
            try {
                pending->result = AddInTransaction(*pending->order);
                Execute(db_, "RELEASE one_order");
            } catch (...) {
                pending->error = std::current_exception();
                // ROLLBACK TO undoes the changes but leaves the savepoint open, so it is released
                // as well.
                Execute(db_, "ROLLBACK TO one_order; RELEASE one_order");
            }
        }
        transaction.Commit();
    } catch (...) {
        // Nothing of the batch is stored.
        for (PendingOrder* pending : batch) {
            // Also replaces the outcome of orders that had gone well, whose results no longer
            // hold. AddOrder looks at the error before the result.
            pending->error = std::current_exception();
        }
    }
}

// Needs mutex_ held and a transaction open. The key is looked up in the transaction that inserts,
// so two orders of one batch with the same key and file give Created for the first and Replayed
// for the second. The same key with another file gives KeyConflict and stores nothing.
AddResult SqliteStore::AddInTransaction(const NewOrder& order) {
    if (order.idempotencyKey) {
        Statement earlier(db_, "SELECT id, file FROM orders WHERE idempotency_key = ?");
        earlier.Bind(*order.idempotencyKey);
        if (earlier.Step()) {
            if (earlier.Text(1) != order.file) {
                return {AddOutcome::KeyConflict, {}};
            }
            Statement found(db_, Select("WHERE id = ?"));
            found.Bind(earlier.Integer(0));
            found.Step();
            return {AddOutcome::Replayed, ReadOrder(found)};
        }
    }
    Statement insert(
        db_, "INSERT INTO orders (received, file, check_code, company, device, verdict, "
             "status, client, idempotency_key) VALUES (?, ?, ?, ?, ?, ?, 'received', ?, ?)");
    // Follows the column list; the status is a literal in the SQL and has no value here.
    insert.Bind(order.received)
        .BindBlob(order.file)
        .Bind(order.checkCode)
        .Bind(order.company)
        .Bind(order.device)
        .Bind(order.verdict)
        .Bind(order.client)
        .BindOptional(order.idempotencyKey);
    insert.Step();
    // Read before the next insert, which can change it.
    const OrderId id = sqlite3_last_insert_rowid(db_);
    Statement history(db_, "INSERT INTO status_changes (order_id, status, note, who, at) "
                           "VALUES (?, 'received', '', ?, ?)");
    history.Bind(id).Bind(order.client).Bind(order.received);
    history.Step();
    return {AddOutcome::Created,
            OrderRecord{id, order.received, order.checkCode, order.company, order.device,
                        order.verdict, "received", order.client}};
}

std::vector<OrderRecord> SqliteStore::ListOrders(int limit, std::optional<OrderId> before) {
    std::lock_guard lock(mutex_);
    Statement list(db_, Select("WHERE id < ? ORDER BY id DESC LIMIT ?"));
    // Without a start, the largest id stands in, so one query serves both cases. With ids 1 to 10
    // and a limit of 3, the first page is 10, 9, 8, and before = 8 gives 7, 6, 5.
    list.Bind(before.value_or(INT64_MAX)).Bind(static_cast<std::int64_t>(limit));
    std::vector<OrderRecord> orders;
    while (list.Step()) {
        orders.push_back(ReadOrder(list));
    }
    return orders;
}

std::optional<OrderRecord> SqliteStore::FindOrder(OrderId id) {
    std::lock_guard lock(mutex_);
    Statement find(db_, Select("WHERE id = ?"));
    find.Bind(id);
    if (!find.Step()) {
        return std::nullopt;
    }
    return ReadOrder(find);
}

std::optional<std::string> SqliteStore::OrderFile(OrderId id) {
    std::lock_guard lock(mutex_);
    Statement find(db_, "SELECT file FROM orders WHERE id = ?");
    find.Bind(id);
    if (!find.Step()) {
        return std::nullopt;
    }
    // An order whose file is empty gives an empty string, unlike an unknown id, which gives
    // nothing.
    return find.Text(0);
}

// Changes the status only if it is still the one the caller saw. When two callers both move an
// order from "received", the first updates one row and the second none, so the second gets false
// and adds no history.
bool SqliteStore::ChangeStatus(OrderId id, const std::string& from, const StatusChange& change) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    Statement update(db_, "UPDATE orders SET status = ? WHERE id = ? AND status = ?");
    update.Bind(change.status).Bind(id).Bind(from);
    update.Step();
    // Counts the rows of the latest write, so it must come before the history insert. Leaving here
    // rolls the transaction back.
    if (sqlite3_changes(db_) == 0) {
        return false;
    }
    Statement history(db_, "INSERT INTO status_changes (order_id, status, note, who, at) "
                           "VALUES (?, ?, ?, ?, ?)");
    history.Bind(id).Bind(change.status).Bind(change.note).Bind(change.who).Bind(change.at);
    history.Step();
    transaction.Commit();
    return true;
}

// Lists the changes by ascending row id; an unknown order gives an empty list.
std::vector<StatusChange> SqliteStore::StatusHistory(OrderId id) {
    std::lock_guard lock(mutex_);
    Statement list(db_, "SELECT status, note, who, at FROM status_changes WHERE order_id = ? "
                        "ORDER BY id");
    list.Bind(id);
    std::vector<StatusChange> changes;
    while (list.Step()) {
        changes.push_back({list.Text(0), list.Text(1), list.Text(2), list.Text(3)});
    }
    return changes;
}

void SqliteStore::SetMakerPassword(const std::string& name, const std::string& passwordHash) {
    std::lock_guard lock(mutex_);
    // One statement adds a maker or replaces the hash of an existing one. It commits by itself, so
    // no Transaction is needed.
    Statement upsert(db_,
                     "INSERT INTO makers (name, password_hash) VALUES (?, ?) "
                     "ON CONFLICT (name) DO UPDATE SET password_hash = excluded.password_hash");
    upsert.Bind(name).Bind(passwordHash);
    upsert.Step();
}

std::optional<std::string> SqliteStore::MakerPasswordHash(const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement find(db_, "SELECT password_hash FROM makers WHERE name = ?");
    find.Bind(name);
    if (!find.Step()) {
        return std::nullopt;
    }
    return find.Text(0);
}

std::int64_t SqliteStore::AddToken(const std::string& name, const std::string& secretHash) {
    std::lock_guard lock(mutex_);
    Statement insert(db_, "INSERT INTO tokens (name, secret_hash) VALUES (?, ?)");
    insert.Bind(name).Bind(secretHash);
    insert.Step();
    // The id is kept by the connection, which threads share; mutex_ held since the insert keeps it
    // from being another caller's.
    return sqlite3_last_insert_rowid(db_);
}

std::optional<TokenRecord> SqliteStore::FindToken(std::int64_t id) {
    std::lock_guard lock(mutex_);
    Statement find(db_, "SELECT id, name, secret_hash FROM tokens WHERE id = ?");
    find.Bind(id);
    if (!find.Step()) {
        return std::nullopt;
    }
    return TokenRecord{find.Integer(0), find.Text(1), find.Text(2)};
}

void SqliteStore::AddSession(const Session& session) {
    std::lock_guard lock(mutex_);
    Statement insert(
        db_, "INSERT INTO sessions (id_hash, maker, csrf_token, expires) VALUES (?, ?, ?, ?)");
    insert.Bind(session.idHash).Bind(session.maker).Bind(session.csrfToken).Bind(session.expires);
    insert.Step();
}

void SqliteStore::RemoveExpiredSessions(std::int64_t now) {
    std::lock_guard lock(mutex_);
    // The exact opposite of the test in FindSession: a session that expires at 100 is found at 99,
    // and at 100 it is no longer found and may be deleted.
    Statement remove(db_, "DELETE FROM sessions WHERE expires <= ?");
    remove.Bind(now);
    remove.Step();
}

// Tests the expiry in the query, so an expired session is not found even while its row awaits
// RemoveExpiredSessions.
std::optional<Session> SqliteStore::FindSession(const std::string& idHash, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement find(db_, "SELECT id_hash, maker, csrf_token, expires FROM sessions "
                        "WHERE id_hash = ? AND expires > ?");
    find.Bind(idHash).Bind(now);
    if (!find.Step()) {
        return std::nullopt;
    }
    return Session{find.Text(0), find.Text(1), find.Text(2), find.Integer(3)};
}

void SqliteStore::RemoveSession(const std::string& idHash) {
    std::lock_guard lock(mutex_);
    Statement remove(db_, "DELETE FROM sessions WHERE id_hash = ?");
    remove.Bind(idHash);
    // A session that is not there deletes no row and is no error, so signing out twice does no
    // harm.
    remove.Step();
}

} // namespace kelmark::desk
