#pragma once
// The desk's store in a PostgreSQL database, which several desk processes
// may share. Each request takes a connection of a small pool (connecting
// when none is free), so requests answered at once each have their own.
// Every value is bound; the file's bytes travel in binary. Commits are
// synchronous: an order is on the server's disk before AddOrder returns.

#include "OrderStore.h"

#include <mutex>
#include <string>
#include <vector>

struct pg_conn;

namespace kelmark::desk {

class PostgresqlStore final : public OrderStore {
public:
    // A libpq connection URI, "postgresql://USER@HOST/DATABASE?…". Migrates
    // the database to this program's schema, or refuses a newer one.
    explicit PostgresqlStore(const std::string& location);
    ~PostgresqlStore() override;
    PostgresqlStore(const PostgresqlStore&) = delete;
    PostgresqlStore& operator=(const PostgresqlStore&) = delete;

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

    class Link;

private:
    pg_conn* Connect();
    pg_conn* TakeConnection();
    void GiveBack(pg_conn* connection);
    // Runs work(Link&) on a pooled connection; once more on a new one when
    // the connection turns out lost before anything of the work was done.
    template <typename Work> auto Use(Work&& work);

    std::string location_;
    std::string described_; // the location without its password, for messages
    std::mutex mutex_;
    std::vector<pg_conn*> idle_;
};

} // namespace kelmark::desk
