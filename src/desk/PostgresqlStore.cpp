/*
 * Keeps orders, makers, tokens and sessions in PostgreSQL through libpq. An operation hands a
 * function to Use, which lends it a pooled connection wrapped in a Link; the function binds
 * parameters with Values, runs statements through the Link and reads the answers from Rows. Writes
 * run inside a Transaction, which rolls back unless Commit is reached. When the connection breaks
 * before a first statement has gone through, Use runs the function once more on a new connection,
 * so such a function must be able to start from the beginning again.
 */
#include "PostgresqlStore.h"

#include "StoreSchema.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace kelmark::desk {
namespace {

// The lock a migration holds until it commits, so that desks starting at
// once migrate one after the other ("Kelmark" in ASCII).
constexpr const char* kTakeMigrationLock = "SELECT pg_advisory_xact_lock(20212444719575403)";

// libpq's message on one line, without its closing newline.
std::string OneLine(const char* message) {
    // A null message, or one of nothing but blanks, becomes "unknown error", so the texts built
    // from it do not end in a bare colon.
    std::string line = message ? message : "";
    for (char& c : line) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line.empty() ? "unknown error" : line;
}

// The connection broke: the server went away or ended this session. When
// nothing of an operation had been done on it, the operation may run again
// on another connection.
class ConnectionLost : public StoreError {
public:
    ConnectionLost(const std::string& message, bool nothingDone)
        : StoreError(message), nothingDone_(nothingDone) {}
    // Use repeats the work only when this is true. A break during COMMIT leaves open whether it
    // took effect, and running again could store an order twice.
    bool NothingDone() const { return nothingDone_; }

private:
    bool nothingDone_;
};

// Takes the place of libpq's default, which prints the server's notices to stderr.
void IgnoreNotice(void*, const char*) {}

// The location as a message may name it: the database, host, port and user,
// never the password.
std::string Described(const std::string& location) {
    char* error = nullptr;
    // Runs when the store is constructed, so a location that does not parse is refused before a
    // connection is tried.
    PQconninfoOption* options = PQconninfoParse(location.c_str(), &error);
    if (!options) {
        // libpq's own message may quote the password; it is not repeated.
        PQfreemem(error);
        throw StoreError("the database location is no PostgreSQL address "
                         "(postgresql://USER@HOST:PORT/DATABASE)");
    }
    std::string database, host, port, user;
    // The list ends at an entry with a null keyword. Settings the address does not name have a
    // null val and are left out of the text.
    for (const PQconninfoOption* option = options; option->keyword; ++option) {
        if (!option->val) {
            continue;
        }
        const std::string_view keyword = option->keyword;
        if (keyword == "dbname") {
            database = option->val;
        } else if (keyword == "host") {
            host = option->val;
        } else if (keyword == "port") {
            port = option->val;
        } else if (keyword == "user") {
            user = option->val;
        }
    }
    // The four texts were copied into strings above, because the options' memory goes here.
    PQconninfoFree(options);
    std::string text = "the PostgreSQL database";
    if (!database.empty()) {
        text += " \"";
        text += database;
        text += '"';
    }
    if (!host.empty()) {
        text += " on ";
        text += host;
        if (!port.empty()) {
            text += " port ";
            text += port;
        }
    }
    if (!user.empty()) {
        text += " as ";
        text += user;
    }
    return text;
}

// The values of one statement, $1 onwards in the order given. Texts and
// bytes go as they are (binary), numbers as their digits.
class Values {
public:
    // Each call appends one value, so the order of the calls gives the numbers:
    // Integer(5).Text("a") binds $1 and $2.
    Values& Text(std::string_view text) {
        values_.push_back({std::string(text), false, 1});
        return *this;
    }
    Values& Integer(std::int64_t value) {
        // Sent as digits, so the server converts them to the parameter's own type. In binary the
        // bytes would have to match that type's width, such as 4 for an INTEGER.
        values_.push_back({std::to_string(value), false, 0});
        return *this;
    }
    Values& Optional(const std::optional<std::string>& text) {
        if (text) {
            return Text(*text);
        }
        // Binds NULL, not an empty text. By default a UNIQUE constraint lets NULLs repeat, so
        // orders without a key do not collide.
        values_.push_back({{}, true, 1});
        return *this;
    }

    struct Value {
        std::string bytes;
        bool null;
        int format; // 1 binary, 0 text
    };
    const std::vector<Value>& All() const { return values_; }

private:
    std::vector<Value> values_;
};

// A statement's rows, every column in binary: texts and bytes as they are,
// numbers big-endian.
class Rows {
public:
    // Owns the result from here on and clears it once, when the Rows go; what PQgetvalue points to
    // lives no longer than that.
    explicit Rows(PGresult* result) : result_(result, PQclear) {}
    int Count() const { return PQntuples(result_.get()); }
    // The length comes from libpq, not from a closing zero, so a file with zero bytes in it comes
    // out whole. A NULL column reads as an empty text.
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(result_.get(), row, column),
                           static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
    }
    // The width comes from the column's type: 8 bytes for a BIGINT, 4 for an INTEGER, and 1 for a
    // boolean, which Migrate reads this way. A NULL has length 0 and throws.
    std::int64_t Integer(int row, int column) const {
        const auto* bytes =
            reinterpret_cast<const unsigned char*>(PQgetvalue(result_.get(), row, column));
        const int length = PQgetlength(result_.get(), row, column);
        if (length != 1 && length != 2 && length != 4 && length != 8) {
            throw StoreError("the PostgreSQL database gave a number of " + std::to_string(length) +
                             " bytes");
        }
        std::uint64_t value = 0;
        for (int i = 0; i < length; ++i) {
            value = (value << 8) | bytes[i];
        }
        // Sign-extended from its own width.
        const int unused = 64 - 8 * length;
        // A 4-byte -2 arrives as FF FF FF FE. Shifted up by 32 and back down as a signed number it
        // is -2 again, where the plain value would be 4294967294.
        return static_cast<std::int64_t>(value << unused) >> unused;
    }
    // How many rows an INSERT, UPDATE or DELETE changed.
    std::int64_t Changed() const { return std::atoll(PQcmdTuples(result_.get())); }

private:
    std::unique_ptr<PGresult, void (*)(PGresult*)> result_;
};

} // namespace

// A connection for one operation of the store.
class PostgresqlStore::Link {
public:
    // Borrows the connection; Use takes it and gives it back. A Link is made for one pass of the
    // work, so done_ starts at 0 each time.
    explicit Link(PGconn* connection) : connection_(connection) {}

    Rows Run(const char* sql, const Values& values = {}) {
        // These arrays point into `values` and copy nothing. A temporary Values in the caller's
        // expression lives until the call is over, which is long enough.
        std::vector<const char*> pointers;
        std::vector<int> lengths, formats;
        for (const Values::Value& value : values.All()) {
            pointers.push_back(value.null ? nullptr : value.bytes.data());
            lengths.push_back(static_cast<int>(value.bytes.size()));
            formats.push_back(value.format);
        }
        // No parameter types are given, so the server infers them from the statement. The last 1
        // asks for the results in binary, the form Rows reads.
        return Rows(
            Checked(PQexecParams(connection_, sql, static_cast<int>(pointers.size()), nullptr,
                                 pointers.data(), lengths.data(), formats.data(), 1)));
    }
    Rows Run(const std::string& sql, const Values& values = {}) { return Run(sql.c_str(), values); }
    // Statements without values, several in one text (the schema's).
    void RunScript(std::string_view sql) {
        // PQexec takes several statements in one text, which PQexecParams refuses. The copy adds
        // the closing zero that a string_view may lack.
        PQclear(Checked(PQexec(connection_, std::string(sql).c_str())));
    }
    // Ends a transaction that was not committed, if the connection still can.
    void RollBack() {
        // Runs in Transaction's destructor, possibly while an error is on its way out, so it does
        // not go through Checked, which throws. A broken connection needs no ROLLBACK, as the
        // server drops the open transaction itself. If the ROLLBACK fails, GiveBack finds the
        // connection not idle and closes it.
        if (PQstatus(connection_) == CONNECTION_OK &&
            PQtransactionStatus(connection_) != PQTRANS_IDLE) {
            PQclear(PQexec(connection_, "ROLLBACK"));
        }
    }

private:
    // The result of a statement that went through; throws otherwise.
    PGresult* Checked(PGresult* result) {
        // libpq gives a null result when it runs out of memory or cannot send the statement; that
        // counts as a failure too.
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            // BEGIN counts as well: once it has gone through, a break is no longer followed by
            // another try.
            ++done_;
            return result;
        }
        // Copied before PQclear, since the message may point into the result. If the result has no
        // message, the connection's own is used.
        std::string message =
            OneLine(result && *PQresultErrorMessage(result) ? PQresultErrorMessage(result)
                                                            : PQerrorMessage(connection_));
        PQclear(result);
        // The connection's state after the failure tells a break from a statement the server
        // turned down. The latter is a plain StoreError, which Use does not repeat.
        if (PQstatus(connection_) != CONNECTION_OK) {
            throw ConnectionLost("the connection to the PostgreSQL database broke: " + message,
                                 done_ == 0);
        }
        throw StoreError("the PostgreSQL database refused a statement: " + message);
    }

    PGconn* connection_;
    int done_ = 0; // statements that went through
};

namespace {

// A transaction that rolls back unless committed.
class Transaction {
public:
    // If BEGIN throws, the destructor does not run, and there is nothing to roll back.
    explicit Transaction(PostgresqlStore::Link& link) : link_(link) { link_.Run("BEGIN"); }
    ~Transaction() {
        if (!done_) {
            link_.RollBack();
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        // done_ is set after COMMIT has gone through; if COMMIT throws, the destructor still tries
        // to roll back.
        link_.Run("COMMIT");
        done_ = true;
    }

private:
    PostgresqlStore::Link& link_;
    bool done_ = false;
};

// An order's columns; Select appends what follows them.
constexpr const char* kSelectOrder =
    "SELECT id, received, check_code, company, device, verdict, status, client";

// The column numbers follow kSelectOrder, from id at 0 to client at 7. A column that Select's
// caller adds starts at 8, as the file does in AddOrder, so a change to the list reaches all three
// places.
OrderRecord ReadOrder(const Rows& rows, int row) {
    return OrderRecord{rows.Integer(row, 0), rows.Text(row, 1), rows.Text(row, 2),
                       rows.Text(row, 3),    rows.Text(row, 4), rows.Text(row, 5),
                       rows.Text(row, 6),    rows.Text(row, 7)};
}

// `rest` becomes part of the statement as it stands, so it is meant for fixed texts; values go
// through Values.
std::string Select(const char* rest) {
    std::string sql = kSelectOrder;
    sql += rest;
    return sql;
}

int StoredVersion(PostgresqlStore::Link& link) {
    const Rows version = link.Run("SELECT version FROM schema_version");
    // A table without a row counts as version 0, like a new database.
    return version.Count() == 0 ? 0 : static_cast<int>(version.Integer(0, 0));
}

// Brings the schema up to kSchemaVersion in one transaction. PostgreSQL rolls back CREATE TABLE
// too, so a failed step leaves the database as it was. The lock is taken before the version is
// read: a second desk starting at the same time waits here and then finds the work done.
void Migrate(PostgresqlStore::Link& link) {
    Transaction transaction(link);
    link.Run(kTakeMigrationLock);
    // to_regclass gives NULL for a table that does not exist. Selecting from it would be an error,
    // and that would abort the whole transaction.
    const bool versioned =
        link.Run("SELECT to_regclass('schema_version') IS NOT NULL").Integer(0, 0) != 0;
    if (!versioned) {
        link.Run("CREATE TABLE schema_version (version INTEGER NOT NULL)");
    }
    const int found = versioned ? StoredVersion(link) : 0;
    if (found > kSchemaVersion) {
        throw StoreError("the database has schema version " + std::to_string(found) +
                         ", newer than this program's " + std::to_string(kSchemaVersion));
    }
    if (found == kSchemaVersion) {
        return; // nothing to change: rolled back
    }
    // From version 0 to 1 this runs step 1 alone. With a higher kSchemaVersion an older database
    // would go through the steps it lacks, in order.
    for (int version = found + 1; version <= kSchemaVersion; ++version) {
        link.RunScript(SchemaMigration(StoreKind::Postgresql, version));
    }
    // DELETE and INSERT leave exactly one row, also when the table was created just above and is
    // still empty, where an UPDATE would change nothing.
    link.Run("DELETE FROM schema_version");
    link.Run("INSERT INTO schema_version (version) VALUES ($1)", Values().Integer(kSchemaVersion));
    transaction.Commit();
}

} // namespace

// Lends a connection to `work` and returns what it gives, running it twice at most. The return
// type is deduced, so this definition has to stand before its first use.
template <typename Work> auto PostgresqlStore::Use(Work&& work) {
    for (bool again = false;; again = true) {
        // After a lost connection the others kept are likely lost too (the
        // server restarted): they go, and the work runs on a new one.
        if (again) {
            std::vector<PGconn*> stale;
            {
                // The list is emptied under the lock and the connections are closed after it, so
                // other threads do not wait for that. Connections lent out at the moment are not
                // in the list and stay open.
                std::lock_guard lock(mutex_);
                stale.swap(idle_);
            }
            for (PGconn* connection : stale) {
                PQfinish(connection);
            }
        }
        // Outside the try: a failure to connect goes straight to the caller and is not tried
        // again.
        PGconn* connection = TakeConnection();
        // Gives the connection back also when the work throws. A Transaction local to the work has
        // ended by then, so GiveBack usually finds the connection idle and can keep it.
        struct Lease {
            PostgresqlStore& store;
            PGconn* connection;
            ~Lease() { store.GiveBack(connection); }
        } lease{*this, connection};
        Link link(connection);
        try {
            return work(link);
        } catch (const ConnectionLost& lost) {
            // If neither holds, the catch ends, the Lease hands the broken connection to GiveBack,
            // which closes it, and the loop goes round once more.
            if (again || !lost.NothingDone()) {
                throw;
            }
        }
    }
}

PostgresqlStore::PostgresqlStore(const std::string& location)
    : location_(location), described_(Described(location)) {
    // When a constructor throws, the destructor does not run, so a connection Migrate used and
    // gave back has to be closed here.
    try {
        Use([](Link& link) {
            Migrate(link);
            return 0;
        });
    } catch (...) {
        for (PGconn* connection : idle_) {
            PQfinish(connection);
        }
        throw;
    }
}

PostgresqlStore::~PostgresqlStore() {
    // Closes the idle connections only, and without the lock, so no operation may still be running
    // when the store goes.
    for (PGconn* connection : idle_) {
        PQfinish(connection);
    }
}

PGconn* PostgresqlStore::Connect() {
    // The address's own settings win over the first two; the encoding is
    // the store's.
    const char* const keywords[] = {"application_name", "connect_timeout", "dbname",
                                    "client_encoding", nullptr};
    // A server that does not answer is given up after 10 seconds, unless the address sets a
    // timeout of its own.
    const char* const values[] = {"kelmark-desk", "10", location_.c_str(), "UTF8", nullptr};
    // The last 1 lets dbname hold a whole address, which libpq expands in place; with 0 it would
    // be taken as the bare name of a database.
    PGconn* connection = PQconnectdbParams(keywords, values, 1);
    if (!connection) {
        throw StoreError("cannot connect to " + described_ + ": out of memory");
    }
    // A failed attempt still gives a connection object. It holds the message, which is read first,
    // and it has to be finished all the same.
    if (PQstatus(connection) != CONNECTION_OK) {
        std::string message = "cannot connect to " + described_;
        message += ": ";
        message += OneLine(PQerrorMessage(connection));
        PQfinish(connection);
        throw StoreError(message);
    }
    PQsetNoticeProcessor(connection, IgnoreNotice, nullptr);
    // A commit waits for the server's disk, whatever the server's or the
    // role's default says.
    PGresult* result = PQexec(connection, "SET synchronous_commit TO on");
    const bool set = result && PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    // A connection without this setting is not handed out, since an order must be on disk before
    // AddOrder returns.
    if (!set) {
        std::string message = "cannot set up the connection to " + described_;
        message += ": ";
        message += OneLine(PQerrorMessage(connection));
        PQfinish(connection);
        throw StoreError(message);
    }
    return connection;
}

PGconn* PostgresqlStore::TakeConnection() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            // The one given back last goes out first, so under light load the same few connections
            // do the work.
            PGconn* connection = idle_.back();
            idle_.pop_back();
            return connection;
        }
    }
    // Connecting can take seconds and happens outside the lock, so other threads can still take
    // and give back connections.
    return Connect();
}

void PostgresqlStore::GiveBack(PGconn* connection) {
    // The pool keeps as many as were in use at once, up to a bound.
    constexpr std::size_t kMostIdle = 32;
    // A connection still inside a transaction is not kept: the next operation's statements would
    // run as part of the old one.
    if (PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_IDLE) {
        std::lock_guard lock(mutex_);
        // Bounds the idle connections, not those in use: with 40 in use at once, 32 are kept as
        // they come back and 8 are closed.
        if (idle_.size() < kMostIdle) {
            idle_.push_back(connection);
            return;
        }
    }
    PQfinish(connection);
}

int PostgresqlStore::SchemaVersion() {
    return Use([](Link& link) { return StoredVersion(link); });
}

AddResult PostgresqlStore::AddOrder(const NewOrder& order) {
    return Use([&order](Link& link) -> AddResult {
        // The order and its first status change are stored together or not at all.
        Transaction transaction(link);
        // The key's UNIQUE constraint decides: an INSERT of a key another
        // desk is storing at the same moment waits for that desk's commit,
        // and then stores nothing.
        const Rows inserted = link.Run(
            "INSERT INTO orders (received, file, check_code, company, device, verdict, status, "
            "client, idempotency_key) VALUES ($1, $2, $3, $4, $5, $6, 'received', $7, $8) "
            "ON CONFLICT (idempotency_key) DO NOTHING RETURNING id",
            Values()
                .Text(order.received)
                .Text(order.file)
                .Text(order.checkCode)
                .Text(order.company)
                .Text(order.device)
                .Text(order.verdict)
                .Text(order.client)
                .Optional(order.idempotencyKey));
        // No row back means the key is taken, so the key is set here, as a NULL would not have
        // collided. The lookup is a new statement and, at the default isolation level, sees what
        // the other desk has just committed.
        if (inserted.Count() == 0) {
            const Rows earlier = link.Run(Select(", file FROM orders WHERE idempotency_key = $1"),
                                          Values().Optional(order.idempotencyKey));
            if (earlier.Count() == 0) {
                throw StoreError("an order's idempotency key is taken by no order");
            }
            // Column 8 is the file, after Select's eight. The same bytes make a replay, other
            // bytes a conflict. Both returns leave the transaction uncommitted, which loses
            // nothing, as no row was written.
            if (earlier.Text(0, 8) != order.file) {
                return {AddOutcome::KeyConflict, {}};
            }
            return {AddOutcome::Replayed, ReadOrder(earlier, 0)};
        }
        const OrderId id = inserted.Integer(0, 0);
        link.Run("INSERT INTO status_changes (order_id, status, note, who, at) "
                 "VALUES ($1, 'received', '', $2, $3)",
                 Values().Integer(id).Text(order.client).Text(order.received));
        transaction.Commit();
        // Put together from what was just inserted, without reading the row back; the "received"
        // here must match the one in the INSERT.
        return {AddOutcome::Created,
                OrderRecord{id, order.received, order.checkCode, order.company, order.device,
                            order.verdict, "received", order.client}};
    });
}

std::vector<OrderRecord> PostgresqlStore::ListOrders(int limit, std::optional<OrderId> before) {
    return Use([&](Link& link) {
        // Without `before` the largest 64-bit number takes its place, so one statement serves both
        // cases. With before 8 and limit 3 it gives 7, 6 and 5, and orders that arrive between two
        // pages do not shift the second.
        const Rows rows = link.Run(Select(" FROM orders WHERE id < $1 ORDER BY id DESC LIMIT $2"),
                                   Values().Integer(before.value_or(INT64_MAX)).Integer(limit));
        std::vector<OrderRecord> orders;
        for (int row = 0; row < rows.Count(); ++row) {
            orders.push_back(ReadOrder(rows, row));
        }
        return orders;
    });
}

std::optional<OrderRecord> PostgresqlStore::FindOrder(OrderId id) {
    return Use([id](Link& link) -> std::optional<OrderRecord> {
        const Rows rows = link.Run(Select(" FROM orders WHERE id = $1"), Values().Integer(id));
        if (rows.Count() == 0) {
            return std::nullopt;
        }
        return ReadOrder(rows, 0);
    });
}

std::optional<std::string> PostgresqlStore::OrderFile(OrderId id) {
    return Use([id](Link& link) -> std::optional<std::string> {
        const Rows rows = link.Run("SELECT file FROM orders WHERE id = $1", Values().Integer(id));
        // No value means there is no such order, which keeps it apart from a file that is merely
        // empty.
        if (rows.Count() == 0) {
            return std::nullopt;
        }
        return rows.Text(0, 0);
    });
}

bool PostgresqlStore::ChangeStatus(OrderId id, const std::string& from,
                                   const StatusChange& change) {
    return Use([&](Link& link) {
        Transaction transaction(link);
        // A change another desk makes at the same moment waits for this
        // one's commit and then finds the status changed.
        const Rows updated = link.Run("UPDATE orders SET status = $1 WHERE id = $2 AND status = $3",
                                      Values().Text(change.status).Integer(id).Text(from));
        // There is no such order, or its status is no longer `from`; the caller cannot tell which.
        // Returning here rolls back, and no history is written.
        if (updated.Changed() == 0) {
            return false;
        }
        link.Run("INSERT INTO status_changes (order_id, status, note, who, at) "
                 "VALUES ($1, $2, $3, $4, $5)",
                 Values()
                     .Integer(id)
                     .Text(change.status)
                     .Text(change.note)
                     .Text(change.who)
                     .Text(change.at));
        transaction.Commit();
        return true;
    });
}

std::vector<StatusChange> PostgresqlStore::StatusHistory(OrderId id) {
    return Use([id](Link& link) {
        // Sorted by id and not by `at`, a time the calling desk supplies, as two desks' clocks may
        // differ. An unknown order gives an empty list.
        const Rows rows = link.Run("SELECT status, note, who, at FROM status_changes "
                                   "WHERE order_id = $1 ORDER BY id",
                                   Values().Integer(id));
        std::vector<StatusChange> changes;
        for (int row = 0; row < rows.Count(); ++row) {
            changes.push_back(
                {rows.Text(row, 0), rows.Text(row, 1), rows.Text(row, 2), rows.Text(row, 3)});
        }
        return changes;
    });
}

// The writes of one statement below still run in a transaction: a
// connection lost at its BEGIN leaves nothing done, so the write may run
// again on another connection.

void PostgresqlStore::SetMakerPassword(const std::string& name, const std::string& passwordHash) {
    Use([&](Link& link) {
        Transaction transaction(link);
        // `excluded` is the row the INSERT offered, so setting a password again replaces the hash
        // and adds no second maker.
        link.Run("INSERT INTO makers (name, password_hash) VALUES ($1, $2) "
                 "ON CONFLICT (name) DO UPDATE SET password_hash = excluded.password_hash",
                 Values().Text(name).Text(passwordHash));
        transaction.Commit();
        return 0;
    });
}

std::optional<std::string> PostgresqlStore::MakerPasswordHash(const std::string& name) {
    return Use([&](Link& link) -> std::optional<std::string> {
        const Rows rows =
            link.Run("SELECT password_hash FROM makers WHERE name = $1", Values().Text(name));
        if (rows.Count() == 0) {
            return std::nullopt;
        }
        return rows.Text(0, 0);
    });
}

std::int64_t PostgresqlStore::AddToken(const std::string& name, const std::string& secretHash) {
    return Use([&](Link& link) {
        Transaction transaction(link);
        // RETURNING hands over the id the database assigned, in the same statement. The caller
        // gets it only after the commit has gone through.
        const Rows rows =
            link.Run("INSERT INTO tokens (name, secret_hash) VALUES ($1, $2) RETURNING id",
                     Values().Text(name).Text(secretHash));
        const std::int64_t id = rows.Integer(0, 0);
        transaction.Commit();
        return id;
    });
}

std::optional<TokenRecord> PostgresqlStore::FindToken(std::int64_t id) {
    return Use([id](Link& link) -> std::optional<TokenRecord> {
        const Rows rows = link.Run("SELECT id, name, secret_hash FROM tokens WHERE id = $1",
                                   Values().Integer(id));
        if (rows.Count() == 0) {
            return std::nullopt;
        }
        return TokenRecord{rows.Integer(0, 0), rows.Text(0, 1), rows.Text(0, 2)};
    });
}

void PostgresqlStore::AddSession(const Session& session) {
    Use([&](Link& link) {
        Transaction transaction(link);
        link.Run("INSERT INTO sessions (id_hash, maker, csrf_token, expires) "
                 "VALUES ($1, $2, $3, $4)",
                 Values()
                     .Text(session.idHash)
                     .Text(session.maker)
                     .Text(session.csrfToken)
                     .Integer(session.expires));
        transaction.Commit();
        return 0;
    });
}

std::optional<Session> PostgresqlStore::FindSession(const std::string& idHash, std::int64_t now) {
    return Use([&](Link& link) -> std::optional<Session> {
        // A session whose `expires` equals `now` is already over. RemoveExpiredSessions deletes
        // with <=, so at the same `now` it removes just those this no longer finds.
        const Rows rows = link.Run("SELECT id_hash, maker, csrf_token, expires FROM sessions "
                                   "WHERE id_hash = $1 AND expires > $2",
                                   Values().Text(idHash).Integer(now));
        if (rows.Count() == 0) {
            return std::nullopt;
        }
        return Session{rows.Text(0, 0), rows.Text(0, 1), rows.Text(0, 2), rows.Integer(0, 3)};
    });
}

void PostgresqlStore::RemoveSession(const std::string& idHash) {
    Use([&](Link& link) {
        Transaction transaction(link);
        // Deleting a session that is not there changes no row and is no error, so signing out
        // twice goes through.
        link.Run("DELETE FROM sessions WHERE id_hash = $1", Values().Text(idHash));
        transaction.Commit();
        return 0;
    });
}

void PostgresqlStore::RemoveExpiredSessions(std::int64_t now) {
    Use([now](Link& link) {
        Transaction transaction(link);
        link.Run("DELETE FROM sessions WHERE expires <= $1", Values().Integer(now));
        transaction.Commit();
        return 0;
    });
}

} // namespace kelmark::desk
