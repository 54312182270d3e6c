#pragma once
// The desk's store in one SQLite file: write-ahead log, a full sync at each
// commit, so that an order acknowledged survives a killed process and a
// power cut. One connection, used by one request at a time. Orders that
// arrive while a commit is under way are stored together in the next one
// (one sync for all), each returning once its commit is on disk. The log is
// copied into the database (the checkpoint) by a thread and connection of
// its own, off the orders' way.

#include "OrderStore.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace kelmark::desk {

class SqliteStore final : public OrderStore {
public:
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    AddResult AddOrder(const NewOrder& order) override;
    std::vector<OrderRecord> ListOrders(int limit, std::optional<OrderId> before) override;
    std::optional<OrderRecord> FindOrder(OrderId id) override;
    std::optional<std::string> OrderFile(OrderId id) override;
    bool ChangeStatus(OrderId id, const std::string& from, const StatusChange& change) override;
    std::vector<StatusChange> StatusHistory(OrderId id) override;
    void SetMakerPassword(const std::string& name, const std::string& passwordHash) override;
    std::optional<std::string> MakerPasswordHash(const std::string& name) override;
    std::int64_t AddToken(const std::string& name, const std::string& secretHash) override;
    std::optional<TokenRecord> FindToken(std::int64_t id) override;
    void AddSession(const Session& session) override;
    std::optional<Session> FindSession(const std::string& idHash, std::int64_t now) override;
    void RemoveSession(const std::string& idHash) override;
    void RemoveExpiredSessions(std::int64_t now) override;

    int SchemaVersion();

private:
    // An order waiting for its commit, and what came of it.
    struct PendingOrder {
        const NewOrder* order = nullptr;
        AddResult result;
        std::exception_ptr error;
        bool done = false;
    };

    void Migrate();
    // The checkpoints, on a connection of their own, until the store closes.
    void Checkpoints(sqlite3* db);
    // Called by SQLite after each commit with the pages in the log.
    static int Committed(void* store, sqlite3* db, const char* name, int logPages);
    // One order inside the open transaction.
    AddResult AddInTransaction(const NewOrder& order);
    // The orders in one transaction, each in a savepoint of its own: an
    // order that fails leaves the others.
    void CommitTogether(const std::vector<PendingOrder*>& batch);

    std::mutex mutex_; // the connection
    sqlite3* db_ = nullptr;
    // Orders waiting for the next commit; one caller at a time commits them.
    std::mutex pendingMutex_;
    std::condition_variable pendingDone_;
    std::vector<PendingOrder*> pending_;
    bool committing_ = false;
    // A checkpoint wanted, or the store closing.
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool checkpointWanted_ = false;
    bool closing_ = false;
    std::thread checkpointer_;
};

} // namespace kelmark::desk
