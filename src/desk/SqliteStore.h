#pragma once
// The desk's store in one SQLite file: write-ahead log, a full sync at each
// commit, so that an order acknowledged survives a killed process and a
// power cut. One connection, used by one request at a time.

#include "OrderStore.h"

#include <memory>
#include <mutex>
#include <string>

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
    void Migrate();

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

} // namespace kelmark::desk
