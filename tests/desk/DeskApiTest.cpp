// The order API over HTTP, against each kind of store: a desk in this
// process on a free port of 127.0.0.1, asked as the web page and the maker's
// tools ask it. What an order should show comes from kelmark-inspect and
// kelmark-units run on the same bytes.
//
// The PostgreSQL cases need a server: KELMARK_TEST_POSTGRESQL is the address
// of a database from which each test makes a database of its own and drops
// it again (scripts/with-postgresql starts such a server for the command it
// runs). Without the variable those cases are skipped.

#include "Credentials.h"
#include "DeskServer.h"
#include "FixtureOrders.h"
#include "OrderStore.h"
#include "ProjectFile.h"

#include "DeskTestFiles.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace kelmark::desk;
using Json = nlohmann::json;

namespace {

constexpr const char* kProjectType = "application/x-kelmark-project";
// The desk's clock in these tests: 2026-12-18T10:22:33Z.
constexpr std::int64_t kNowMs = 1797589353000;
constexpr const char* kNowIso = "2026-12-18T10:22:33Z";
// 2026-12-18T11:00:00Z, when the maker works on the orders.
constexpr std::int64_t kLaterMs = 1797591600000;
constexpr const char* kLaterIso = "2026-12-18T11:00:00Z";

// What a command prints on its standard output.
std::string Output(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        throw std::runtime_error("cannot run " + command);
    }
    std::string out;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
        out.append(chunk, n);
    }
    ::pclose(pipe);
    return out;
}

// kelmark-inspect's JSON report of the bytes, without the file name it gives.
Json Inspected(const std::string& bytes) {
    TemporaryFolder folder{"desk-api-test"};
    const fs::path file = folder.Path() / "order.0";
    std::ofstream(file, std::ios::binary) << bytes;
    Json report = Json::parse(
        Output(std::string(KELMARK_INSPECT) + " --format json '" + file.string() + "'"));
    report.erase("file");
    return report;
}

// The names of the files kelmark-units writes for a run of the order.
std::set<std::string> UnitsFileNames(const std::string& bytes, int count,
                                     const std::string& format) {
    TemporaryFolder folder{"desk-api-test"};
    const fs::path file = folder.Path() / "order.0";
    std::ofstream(file, std::ios::binary) << bytes;
    const fs::path run = folder.Path() / "run";
    std::string command = KELMARK_UNITS;
    command += " --count " + std::to_string(count);
    command += " --format " + format;
    command += " --out '" + run.string() + "' '" + file.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("kelmark-units failed: " + command);
    }
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(run)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::set<std::string> ZipEntryNames(const std::string& archive) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    std::set<std::string> names;
    if (!zip) {
        ADD_FAILURE() << "no zip archive: " << zip_error_strerror(&error);
        zip_source_free(source);
        zip_error_fini(&error);
        return names;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        names.insert(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
    }
    zip_close(zip);
    zip_error_fini(&error);
    return names;
}

// What the desk answered.
struct Answer {
    int status = 0;
    std::string body;
    httplib::Headers headers;

    std::string Header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
    Json Body() const { return Json::parse(body, nullptr, false); }
    // The error the desk names in a refusal's JSON.
    std::string Error() const {
        const Json json = Body();
        return json.is_object() && json["error"].is_string() ? json["error"].get<std::string>()
                                                             : "(no JSON error: " + body + ")";
    }
};

Answer Taken(const httplib::Result& result) {
    if (!result) {
        ADD_FAILURE() << "the desk gave no answer: " << httplib::to_string(result.error());
        return {};
    }
    return {result->status, result->body, result->headers};
}

httplib::Headers Bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
}

// A new API token of the store, as kelmark-desk --add-token makes one.
std::string AddToken(OrderStore& store, const std::string& name) {
    const std::string secret = NewTokenSecret();
    return TokenText(store.AddToken(name, HashSecret(secret)), secret);
}

DeskSettings TestSettings() {
    DeskSettings settings;
    settings.listen = "127.0.0.1";
    settings.port = 0;
    settings.maxOrdersPerMinute = 0;
    settings.threads = 4;
    return settings;
}

// A desk answering on a thread until the end of the test.
class RunningDesk {
public:
    RunningDesk(OrderStore& store, const DeskSettings& settings,
                std::function<std::int64_t()> clock)
        : server_(store, settings) {
        server_.Context().nowMs = std::move(clock);
        const auto port = server_.Bind();
        if (!port) {
            throw std::runtime_error("the desk cannot listen on 127.0.0.1");
        }
        port_ = *port;
        thread_ = std::thread([this] { server_.Run(); });
        // Its first answer says that it runs (Stop reaches only a desk that
        // runs).
        if (Get("/api/desk").status != 200) {
            server_.Stop();
            thread_.join();
            throw std::runtime_error("the desk does not answer");
        }
    }
    ~RunningDesk() {
        server_.Stop();
        thread_.join();
    }
    RunningDesk(const RunningDesk&) = delete;
    RunningDesk& operator=(const RunningDesk&) = delete;

    Answer Get(const std::string& path, const httplib::Headers& headers = {}) {
        return Taken(Client().Get(path.c_str(), headers));
    }
    Answer Post(const std::string& path, const std::string& body, const std::string& type,
                const httplib::Headers& headers = {}) {
        return Taken(Client().Post(path.c_str(), headers, body, type.c_str()));
    }
    Answer PostOrder(const std::string& bytes, const std::optional<std::string>& key = {}) {
        httplib::Headers headers;
        if (key) {
            headers.emplace("Idempotency-Key", *key);
        }
        return Post("/api/orders", bytes, kProjectType, headers);
    }

private:
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(60, 0);
        return client;
    }

    DeskServer server_;
    int port_ = 0;
    std::thread thread_;
};

// A database for one test's store, made empty and removed afterwards.
class TestDatabase {
public:
    virtual ~TestDatabase() = default;
    virtual std::string Location() const = 0;
    // Writes a schema version into the database, as a later program would.
    virtual void SetSchemaVersion(int version) = 0;
};

class SqliteDatabase final : public TestDatabase {
public:
    std::string Location() const override { return (folder_.Path() / "orders.sqlite").string(); }
    void SetSchemaVersion(int version) override {
        sqlite3* db = nullptr;
        const std::string pragma = "PRAGMA user_version=" + std::to_string(version);
        const bool done = sqlite3_open(Location().c_str(), &db) == SQLITE_OK &&
                          sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!done) {
            throw std::runtime_error("cannot set the SQLite schema version");
        }
    }

private:
    TemporaryFolder folder_{"desk-api-test"};
};

// A connection of the test's own to the PostgreSQL server.
class Admin {
public:
    explicit Admin(const std::string& location) : connection_(PQconnectdb(location.c_str())) {
        if (PQstatus(connection_) != CONNECTION_OK) {
            std::string message = "cannot connect to the tests' PostgreSQL server: ";
            message += PQerrorMessage(connection_);
            PQfinish(connection_);
            throw std::runtime_error(message);
        }
        // Quiet about databases that are not there to drop.
        PQsetNoticeProcessor(
            connection_, [](void*, const char*) {}, nullptr);
    }
    ~Admin() { PQfinish(connection_); }
    Admin(const Admin&) = delete;
    Admin& operator=(const Admin&) = delete;

    // Runs a statement with its values bound; the first row's first column.
    std::string Run(const std::string& sql, const std::vector<std::string>& values = {}) {
        std::vector<const char*> pointers;
        for (const std::string& value : values) {
            pointers.push_back(value.c_str());
        }
        PGresult* result = PQexecParams(connection_, sql.c_str(), static_cast<int>(pointers.size()),
                                        nullptr, pointers.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        std::string first;
        if (status == PGRES_TUPLES_OK && PQntuples(result) > 0) {
            first = PQgetvalue(result, 0, 0);
        }
        std::string error = PQresultErrorMessage(result);
        PQclear(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            throw std::runtime_error(sql + ": " + error);
        }
        return first;
    }

private:
    PGconn* connection_;
};

// A store's place on the tests' server: a schema of its own in the
// server's database (quick to make and drop), or a database of its own,
// which a test may drop under a running desk. Its connections carry its
// name as their application name.
class PostgresqlDatabase final : public TestDatabase {
public:
    enum class Scope { Schema, Database };

    PostgresqlDatabase(const std::string& server, Scope scope) : server_(server), scope_(scope) {
        // Letters, digits and _ only: a name that needs no quoting (a name
        // cannot be bound).
        static std::atomic<int> made{0};
        name_ = "kelmark_api_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
        Drop();
        Admin(server_).Run((scope_ == Scope::Schema ? "CREATE SCHEMA " : "CREATE DATABASE ") +
                           name_);
    }
    ~PostgresqlDatabase() override {
        try {
            Drop();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
    std::string Location() const override {
        std::string location = server_;
        location += server_.find('?') == std::string::npos ? '?' : '&';
        location += scope_ == Scope::Schema ? "options=-csearch_path%3D" : "dbname=";
        location += name_;
        location += "&application_name=";
        location += name_;
        return location;
    }
    void SetSchemaVersion(int version) override {
        Admin(Location()).Run("UPDATE schema_version SET version = $1", {std::to_string(version)});
    }
    // Ends every session of the store's, as a restarted server does, and
    // waits until they have ended; how many there were.
    int EndSessions() {
        return std::stoi(Admin(server_).Run(
            "SELECT count(*) FROM (SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
            "WHERE application_name = $1) AS ended",
            {name_}));
    }
    void Drop() {
        Admin(server_).Run(scope_ == Scope::Schema
                               ? "DROP SCHEMA IF EXISTS " + name_ + " CASCADE"
                               : "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    }

private:
    std::string server_;
    Scope scope_;
    std::string name_;
};

// A desk on a new store of one kind, with a token "ana" of the maker's.
class DeskFixture : public ::testing::Test {
protected:
    virtual std::string Kind() const = 0;

    void SetUp() override {
        if (Kind() == "postgresql" && !std::getenv("KELMARK_TEST_POSTGRESQL")) {
            GTEST_SKIP() << "KELMARK_TEST_POSTGRESQL is not set; to run the PostgreSQL cases: "
                            "scripts/with-postgresql ctest --test-dir build -R desk";
        }
        database_ = NewDatabase();
        store_ = OpenStore(database_->Location());
        desk_ = std::make_unique<RunningDesk>(*store_, TestSettings(), Clock());
        token_ = AddToken(*store_, "ana");
    }
    void TearDown() override {
        desk_.reset();
        store_.reset();
        database_.reset();
    }

    std::unique_ptr<TestDatabase> NewDatabase() const {
        if (Kind() == "postgresql") {
            return std::make_unique<PostgresqlDatabase>(std::getenv("KELMARK_TEST_POSTGRESQL"),
                                                        PostgresqlDatabase::Scope::Schema);
        }
        return std::make_unique<SqliteDatabase>();
    }
    std::function<std::int64_t()> Clock() {
        return [this] { return now_.load(); };
    }

    // The ids the list gives, newest first.
    std::vector<OrderId> ListedIds() {
        const Answer listed = desk_->Get("/api/orders", Bearer(token_));
        EXPECT_EQ(listed.status, 200) << listed.body;
        const Json body = listed.Body();
        std::vector<OrderId> ids;
        if (!body.is_object() || !body.contains("orders")) {
            return ids;
        }
        for (const Json& order : body["orders"]) {
            ids.push_back(order["order"].get<OrderId>());
        }
        return ids;
    }
    // Posts an order that must be taken; its id.
    OrderId Posted(const std::string& bytes) {
        const Answer posted = desk_->PostOrder(bytes);
        EXPECT_EQ(posted.status, 201) << posted.body;
        const Json receipt = posted.Body();
        return receipt.is_object() && receipt.contains("order") && receipt["order"].is_number()
                   ? receipt["order"].get<OrderId>()
                   : 0;
    }

    std::atomic<std::int64_t> now_{kNowMs};
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<OrderStore> store_;
    std::unique_ptr<RunningDesk> desk_;
    std::string token_;
};

class DeskApiTest : public DeskFixture, public ::testing::WithParamInterface<std::string> {
protected:
    std::string Kind() const override { return GetParam(); }
};

TEST_P(DeskApiTest, TakesAnOrderAndShowsItAsKelmarkInspectReadsIt) {
    for (const char* fixture : {"raw_64k.0", "directory_16k.0"}) {
        SCOPED_TRACE(fixture);
        const std::string bytes = Fixture(fixture);
        const Json inspected = Inspected(bytes);
        ASSERT_EQ(inspected["verdict"], "ok");

        const Answer posted = desk_->PostOrder(bytes);
        ASSERT_EQ(posted.status, 201) << posted.body;
        EXPECT_EQ(posted.Header("Content-Type"), "application/json");
        const Json receipt = posted.Body();
        ASSERT_TRUE(receipt["order"].is_number_integer()) << posted.body;
        const std::string id = std::to_string(receipt["order"].get<OrderId>());
        EXPECT_EQ(receipt, (Json{{"order", receipt["order"]},
                                 {"check_code", inspected["check_code"]},
                                 {"received", kNowIso}}));
        EXPECT_EQ(posted.Header("Location"), "/api/orders/" + id);

        const Answer shown = desk_->Get("/api/orders/" + id, Bearer(token_));
        ASSERT_EQ(shown.status, 200) << shown.body;
        Json order = shown.Body();
        EXPECT_EQ(order["check_code"], inspected["check_code"]);
        EXPECT_EQ(order["company"], inspected["order"]["company_name"]);
        EXPECT_EQ(order["device"], inspected["device"]["row"]);
        EXPECT_EQ(order["status"], "received");
        EXPECT_EQ(order["history"], Json::parse(R"([{"status": "received", "note": "",
                                                     "who": "127.0.0.1",
                                                     "at": "2026-12-18T10:22:33Z"}])"));
        Json inspection = order["inspection"];
        inspection.erase("file");
        EXPECT_EQ(inspection, inspected);

        const Answer file = desk_->Get("/api/orders/" + id + "/file", Bearer(token_));
        EXPECT_EQ(file.status, 200);
        EXPECT_EQ(file.Header("Content-Type"), kProjectType);
        EXPECT_TRUE(file.body == bytes) << "the file's bytes differ from those sent";
    }
}

// Quotes and SQL in an entry are the customer's text, nothing else.
TEST_P(DeskApiTest, KeepsACompanyNameOfQuotesAndSqlAsTyped) {
    const std::string typed = R"(O'Brien "Chips" '; DROP TABLE orders; --)";
    kelmark::WizardEntries entries =
        Varied(RawFixtureOrder(), [&typed](kelmark::WizardEntries& e) { e.companyName = typed; });
    const std::string bytes = kelmark::BuildProjectFile(entries, kRawFixtureTime);
    const Json inspected = Inspected(bytes);
    ASSERT_EQ(inspected["order"]["company_name"], typed);

    const Answer posted = desk_->PostOrder(bytes, "quoted-company");
    ASSERT_EQ(posted.status, 201) << posted.body;
    EXPECT_EQ(posted.Body()["check_code"], inspected["check_code"]);
    const std::string id = std::to_string(posted.Body()["order"].get<OrderId>());
    EXPECT_EQ(desk_->Get("/api/orders/" + id, Bearer(token_)).Body()["company"], typed);
    // The orders are all still there, and take more.
    EXPECT_EQ(desk_->PostOrder(bytes, "quoted-company").status, 200);
    Posted(Fixture("raw_64k.0"));
    const Json listed = desk_->Get("/api/orders", Bearer(token_)).Body();
    ASSERT_EQ(listed["orders"].size(), 2u) << listed;
    EXPECT_EQ(listed["orders"][1]["company"], typed);
}

// A zero byte in a field is shown as the replacement character, on either
// store, while the file keeps its bytes.
TEST_P(DeskApiTest, TakesAZeroByteInACompanyNameKeepingTheFileAsSent) {
    kelmark::WizardEntries entries = Varied(RawFixtureOrder(), [](kelmark::WizardEntries& e) {
        e.companyName = std::string("A\0B", 3);
    });
    const std::string bytes = kelmark::BuildProjectFile(entries, kRawFixtureTime);
    ASSERT_EQ(Inspected(bytes)["verdict"], "ok");

    const Answer posted = desk_->PostOrder(bytes, "zero-byte");
    ASSERT_EQ(posted.status, 201) << posted.body;
    const std::string id = std::to_string(posted.Body()["order"].get<OrderId>());
    EXPECT_EQ(desk_->Get("/api/orders/" + id, Bearer(token_)).Body()["company"], "A\uFFFDB");
    EXPECT_EQ(desk_->Get("/api/orders/" + id + "/file", Bearer(token_)).body, bytes);
}

TEST_P(DeskApiTest, AKeyGivesItsFirstAnswerAgainAndRefusesOtherBytes) {
    const std::string bytes = Fixture("raw_64k.0");
    const Answer created = desk_->PostOrder(bytes, "order-7f3a");
    ASSERT_EQ(created.status, 201) << created.body;

    now_ += 5000; // the answer again is the first, received then
    const Answer again = desk_->PostOrder(bytes, "order-7f3a");
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.Body(), created.Body());

    const Answer other = desk_->PostOrder(Fixture("directory_16k.0"), "order-7f3a");
    EXPECT_EQ(other.status, 409);
    EXPECT_NE(other.Error().find("Idempotency-Key"), std::string::npos) << other.body;

    const Answer anotherKey = desk_->PostOrder(bytes, "order-7f3b");
    ASSERT_EQ(anotherKey.status, 201);
    EXPECT_EQ(ListedIds(), (std::vector<OrderId>{anotherKey.Body()["order"].get<OrderId>(),
                                                 created.Body()["order"].get<OrderId>()}));
}

TEST_P(DeskApiTest, RefusesWhatIsNoOrderSayingWhy) {
    const std::string whole = Fixture("raw_64k.0");
    std::string flipped = whole;
    flipped[5] = static_cast<char>(flipped[5] ^ 0x40);
    const struct {
        const char* what;
        std::string body, type;
        std::optional<std::string> key;
        int status;
        std::string reason;
    } cases[] = {
        {"a changed byte", flipped, kProjectType, {}, 400, "the project file is damaged"},
        {"a cut file", whole.substr(0, 200), kProjectType, {}, 400, "the project file is damaged"},
        {"a web page", "<html>hello</html>", kProjectType, {}, 400, "not a Kelmark project file"},
        {"nothing", "", kProjectType, {}, 400, "the order is empty"},
        {"64 KiB", std::string(64 * 1024, 'x'), kProjectType, {}, 400, "at most 672 bytes"},
        {"64 KiB and a byte", std::string(64 * 1024 + 1, 'x'), kProjectType, {}, 413, "larger"},
        {"text", whole, "text/plain", {}, 415, kProjectType},
        {"any bytes", whole, "application/octet-stream", {}, 415, kProjectType},
        {"a long key", whole, kProjectType, std::string(201, 'k'), 400, "Idempotency-Key"},
        {"a key with a space", whole, kProjectType, "my key", 400, "Idempotency-Key"},
    };
    for (const auto& c : cases) {
        httplib::Headers headers;
        if (c.key) {
            headers.emplace("Idempotency-Key", *c.key);
        }
        const Answer answer = desk_->Post("/api/orders", c.body, c.type, headers);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        EXPECT_NE(answer.Error().find(c.reason), std::string::npos)
            << c.what << ": " << answer.body;
    }
    EXPECT_TRUE(ListedIds().empty());
}

TEST_P(DeskApiTest, LimitsOrdersPerMinuteSayingWhenToComeBack) {
    DeskSettings settings = TestSettings();
    settings.maxOrdersPerMinute = 3;
    RunningDesk limited(*store_, settings, Clock());
    const std::string bytes = Fixture("raw_64k.0");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(limited.PostOrder(bytes).status, 201) << i;
    }
    now_ += 20000;
    const Answer refused = limited.PostOrder(bytes);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.Header("Retry-After"), "40");
    EXPECT_NE(refused.Error().find("too many orders"), std::string::npos) << refused.body;
    EXPECT_EQ(ListedIds().size(), 3u);
    now_ += 40000; // a minute after the first
    EXPECT_EQ(limited.PostOrder(bytes).status, 201);
}

TEST_P(DeskApiTest, EveryTokenRouteWantsAValidToken) {
    const std::string id = std::to_string(Posted(Fixture("raw_64k.0")));
    // "kd_ID_SECRET"
    const auto secretStart = token_.rfind('_') + 1;
    const std::string tokenId = token_.substr(3, secretStart - 4);
    const std::string secret = token_.substr(secretStart);
    const struct {
        const char* method;
        std::string path;
    } routes[] = {
        {"GET", "/api/orders"},
        {"GET", "/api/orders/" + id},
        {"GET", "/api/orders/" + id + "/file"},
        {"GET", "/api/orders/" + id + "/units?count=2"},
        {"POST", "/api/orders/" + id + "/status"},
    };
    const std::optional<std::string> wrongAuthorizations[] = {
        std::nullopt,
        "Bearer kd_" + tokenId + "_" + NewTokenSecret(),     // another secret
        "Bearer kd_" + tokenId + "9_" + secret,              // no such token
        "Bearer " + token_.substr(0, token_.size() - 1),     // cut short
        "Bearer kd_" + tokenId + "_" + std::string(64, 'Z'), // no hex
        "Bearer " + token_ + "'; DROP TABLE tokens; --",     // garbled
        "Basic " + token_,                                   // another scheme
        "Bearer ",
    };
    const auto ask = [this](const char* method, const std::string& path,
                            const httplib::Headers& headers) {
        return std::string_view(method) == "GET"
                   ? desk_->Get(path, headers)
                   : desk_->Post(path, R"({"status": "confirmed"})", "application/json", headers);
    };
    for (const auto& route : routes) {
        for (const auto& authorization : wrongAuthorizations) {
            httplib::Headers headers;
            if (authorization) {
                headers.emplace("Authorization", *authorization);
            }
            const Answer answer = ask(route.method, route.path, headers);
            EXPECT_EQ(answer.status, 401)
                << route.method << " " << route.path << " with " << authorization.value_or("none");
            EXPECT_EQ(answer.Header("WWW-Authenticate"), "Bearer");
            EXPECT_NE(answer.Error().find("API token"), std::string::npos) << answer.body;
        }
    }
    const Answer shown = desk_->Get("/api/orders/" + id, Bearer(token_));
    EXPECT_EQ(shown.Body()["status"], "received"); // no change went through
    EXPECT_EQ(shown.Body()["history"].size(), 1u);
    for (const auto& route : routes) {
        EXPECT_EQ(ask(route.method, route.path, Bearer(token_)).status, 200) << route.path;
    }
}

TEST_P(DeskApiTest, ListsNewestFirstAPageAtATime) {
    std::vector<OrderId> ids; // newest first
    for (int i = 0; i < 5; ++i) {
        ids.insert(ids.begin(), Posted(Fixture(i % 2 ? "directory_16k.0" : "raw_64k.0")));
    }
    const auto at = [&ids](std::size_t i) { return Json(ids[i]); };
    const std::string after1 = std::to_string(ids[1]);
    const std::string after3 = std::to_string(ids[3]);
    const struct {
        std::string query;
        std::vector<std::size_t> listed; // places in ids
        Json next;
    } pages[] = {
        {"", {0, 1, 2, 3, 4}, nullptr},
        {"?limit=2", {0, 1}, at(1)},
        {"?limit=2&after=" + after1, {2, 3}, at(3)},
        {"?limit=2&after=" + after3, {4}, nullptr},
        {"?limit=5", {0, 1, 2, 3, 4}, nullptr},
        {"?limit=4", {0, 1, 2, 3}, at(3)},
        {"?after=" + std::to_string(ids[4]), {}, nullptr},
    };
    for (const auto& page : pages) {
        const Answer answer = desk_->Get("/api/orders" + page.query, Bearer(token_));
        ASSERT_EQ(answer.status, 200) << page.query << ": " << answer.body;
        const Json body = answer.Body();
        Json expected = Json::array();
        for (const std::size_t i : page.listed) {
            expected.push_back(ids[i]);
        }
        Json listed = Json::array();
        for (const Json& order : body["orders"]) {
            listed.push_back(order["order"]);
        }
        EXPECT_EQ(listed, expected) << page.query;
        EXPECT_EQ(body["next"], page.next) << page.query;
    }
    const Json newest = desk_->Get("/api/orders?limit=1", Bearer(token_)).Body()["orders"][0];
    const Json inspected = Inspected(Fixture("raw_64k.0"));
    EXPECT_EQ(newest, (Json{{"order", ids[0]},
                            {"received", kNowIso},
                            {"check_code", inspected["check_code"]},
                            {"company", inspected["order"]["company_name"]},
                            {"device", inspected["device"]["row"]},
                            {"verdict", "ok"},
                            {"status", "received"}}));
    for (const char* wrong : {"?limit=0", "?limit=501", "?limit=ten", "?after=0", "?after=-3"}) {
        const Answer refused = desk_->Get(std::string("/api/orders") + wrong, Bearer(token_));
        EXPECT_EQ(refused.status, 400) << wrong;
        EXPECT_FALSE(refused.Error().empty());
    }
}

TEST_P(DeskApiTest, StatusGoesForwardOnlyAndKeepsWhoAndWhen) {
    const std::string path = "/api/orders/" + std::to_string(Posted(Fixture("raw_64k.0")));
    const std::string ben = AddToken(*store_, "ben");
    now_ = kLaterMs;
    const struct {
        std::string body;
        const std::string* token;
        int status;
        const char* statusAfter;
        const char* reason; // in the refusal
    } steps[] = {
        {R"({"status": "confirmed"})", &token_, 200, "confirmed", ""},
        {R"({"status": "received"})", &token_, 409, "confirmed", "cannot go back"},
        {R"({"status": "confirmed"})", &token_, 409, "confirmed", "already confirmed"},
        {R"({"status": "rejected"})", &token_, 409, "confirmed", "needs a note"},
        {R"({"status": "rejected", "note": " "})", &token_, 409, "confirmed", "needs a note"},
        {R"({"status": "lost"})", &token_, 400, "confirmed", "unknown status"},
        {R"({"status": 5})", &token_, 400, "confirmed", "JSON"},
        {R"(confirmed)", &token_, 400, "confirmed", "JSON"},
        {R"({"status": "produced", "note": "batch 12"})", &token_, 200, "produced", ""},
        {R"({"status": "rejected", "note": "wrong size"})", &ben, 200, "rejected", ""},
        {R"({"status": "shipped"})", &token_, 409, "rejected", "no longer changes"},
    };
    for (const auto& step : steps) {
        const Answer answer =
            desk_->Post(path + "/status", step.body, "application/json", Bearer(*step.token));
        EXPECT_EQ(answer.status, step.status) << step.body << ": " << answer.body;
        if (step.status == 200) {
            EXPECT_EQ(answer.Body()["status"], step.statusAfter) << answer.body;
        } else {
            EXPECT_NE(answer.Error().find(step.reason), std::string::npos)
                << step.body << ": " << answer.body;
        }
        EXPECT_EQ(desk_->Get(path, Bearer(token_)).Body()["status"], step.statusAfter) << step.body;
    }
    const Json expected = {
        {{"status", "received"}, {"note", ""}, {"who", "127.0.0.1"}, {"at", kNowIso}},
        {{"status", "confirmed"}, {"note", ""}, {"who", "ana"}, {"at", kLaterIso}},
        {{"status", "produced"}, {"note", "batch 12"}, {"who", "ana"}, {"at", kLaterIso}},
        {{"status", "rejected"}, {"note", "wrong size"}, {"who", "ben"}, {"at", kLaterIso}},
    };
    EXPECT_EQ(desk_->Get(path, Bearer(token_)).Body()["history"], expected);
    EXPECT_EQ(desk_
                  ->Post("/api/orders/999999/status", R"({"status": "confirmed"})",
                         "application/json", Bearer(token_))
                  .status,
              404);
}

TEST_P(DeskApiTest, GivesARunAsAZipOfTheFilesKelmarkUnitsWrites) {
    const std::string bytes = Fixture("raw_64k.0");
    const std::string id = std::to_string(Posted(bytes));
    const std::string path = "/api/orders/" + id + "/units";
    for (const std::string format : {"bin", "ihex", "srec"}) {
        const Answer run = desk_->Get(path + "?count=3&format=" + format, Bearer(token_));
        ASSERT_EQ(run.status, 200) << format << ": " << run.body;
        EXPECT_EQ(run.Header("Content-Type"), "application/zip");
        EXPECT_NE(run.Header("Content-Disposition").find("order-" + id + "-units-3.zip"),
                  std::string::npos);
        const std::set<std::string> names = ZipEntryNames(run.body);
        EXPECT_EQ(names, UnitsFileNames(bytes, 3, format)) << format;
        EXPECT_EQ(names.size(), 4u); // three units and the manifest
    }
    EXPECT_EQ(ZipEntryNames(desk_->Get(path + "?count=2", Bearer(token_)).body),
              UnitsFileNames(bytes, 2, "bin"));
    for (const char* wrong :
         {"", "?count=0", "?count=two", "?count=100001", "?count=-1", "?count=2&format=hex"}) {
        const Answer refused = desk_->Get(path + wrong, Bearer(token_));
        EXPECT_EQ(refused.status, 400) << wrong;
        EXPECT_FALSE(refused.Error().empty());
    }
    EXPECT_EQ(desk_->Get("/api/orders/999999/units?count=2", Bearer(token_)).status, 404);
}

// Two desks on one store, as two processes on one database: a key sent to
// both at once is stored once, and both answer with that order.
TEST_P(DeskApiTest, TwoDesksTakeAKeySentToBothAtOnceOnce) {
    std::unique_ptr<OrderStore> secondStore = OpenStore(database_->Location());
    RunningDesk second(*secondStore, TestSettings(), Clock());
    const std::string bytes = Fixture("raw_64k.0");
    constexpr int kSenders = 8;
    std::vector<Answer> answers(kSenders);
    std::vector<std::thread> senders;
    for (int i = 0; i < kSenders; ++i) {
        senders.emplace_back([&, i] {
            answers[static_cast<std::size_t>(i)] =
                (i % 2 ? *desk_ : second).PostOrder(bytes, "sent-twice");
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    int created = 0;
    std::set<Json> orders;
    for (const Answer& answer : answers) {
        EXPECT_TRUE(answer.status == 201 || answer.status == 200) << answer.body;
        created += answer.status == 201;
        orders.insert(answer.Body()["order"]);
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(orders.size(), 1u);
    EXPECT_EQ(ListedIds().size(), 1u);
}

// Desks starting at once on a new database each bring it to this schema;
// none fails for another's migrating.
TEST_P(DeskApiTest, DesksOpeningANewStoreAtOnceAllOpenIt) {
    const std::unique_ptr<TestDatabase> fresh = NewDatabase();
    constexpr int kDesks = 4;
    std::vector<std::unique_ptr<OrderStore>> stores(kDesks);
    std::vector<std::string> errors(kDesks);
    std::vector<std::thread> openers;
    for (std::size_t i = 0; i < kDesks; ++i) {
        openers.emplace_back([&, i] {
            try {
                stores[i] = OpenStore(fresh->Location());
            } catch (const std::exception& error) {
                errors[i] = error.what();
            }
        });
    }
    for (std::thread& opener : openers) {
        opener.join();
    }
    for (std::size_t i = 0; i < kDesks; ++i) {
        ASSERT_TRUE(stores[i]) << errors[i];
    }
    NewOrder order;
    order.file = "bytes";
    order.received = kNowIso;
    ASSERT_EQ(stores[0]->AddOrder(order).outcome, AddOutcome::Created);
    EXPECT_EQ(stores[kDesks - 1]->ListOrders(10, std::nullopt).size(), 1u);
}

TEST_P(DeskApiTest, KeepsItsOrdersAcrossARestartAndRefusesANewerSchema) {
    const OrderId id = Posted(Fixture("raw_64k.0"));
    desk_.reset();
    store_.reset();
    store_ = OpenStore(database_->Location());
    desk_ = std::make_unique<RunningDesk>(*store_, TestSettings(), Clock());
    EXPECT_EQ(ListedIds(), std::vector<OrderId>{id});
    desk_.reset();
    store_.reset();

    database_->SetSchemaVersion(kSchemaVersion + 1);
    try {
        OpenStore(database_->Location());
        FAIL() << "a store of a newer schema was opened";
    } catch (const StoreError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "the database has schema version " + std::to_string(kSchemaVersion + 1) +
                      ", newer than this program's " + std::to_string(kSchemaVersion));
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, DeskApiTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// A desk that cannot reach its database says where it tried to, never with
// the password its address holds. (Nothing listens on port 1.)
TEST(DeskPostgresqlStore, NamesAnUnreachableDatabaseWithoutItsPassword) {
    const struct {
        const char *location, *named;
    } cases[] = {
        {"postgresql://maker:s3cret-pw@127.0.0.1:1/orders",
         "\"orders\" on 127.0.0.1 port 1 as maker"},
        {"postgres://maker:s3cret-pw@127.0.0.1:1/orders?connect_timeout=5", "127.0.0.1 port 1"},
        {"postgresql://maker:s3cret%zz@127.0.0.1:1/orders", "no PostgreSQL address"},
    };
    for (const auto& c : cases) {
        try {
            OpenStore(c.location);
            ADD_FAILURE() << "a store was opened at " << c.location;
        } catch (const StoreError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
        }
    }
}

// What only a database server does: end sessions, go away.
class DeskOnPostgresqlTest : public DeskFixture {
protected:
    std::string Kind() const override { return "postgresql"; }
    PostgresqlDatabase& Database() { return static_cast<PostgresqlDatabase&>(*database_); }
};

// The sessions a desk keeps end when the server restarts; the next request
// finds them gone and is answered on a new one.
TEST_F(DeskOnPostgresqlTest, AnswersOnNewSessionsAfterTheServerEndedItsOwn) {
    const OrderId id = Posted(Fixture("raw_64k.0"));
    ASSERT_GT(Database().EndSessions(), 0);
    EXPECT_EQ(ListedIds(), std::vector<OrderId>{id});
    ASSERT_GT(Database().EndSessions(), 0);
    const Answer posted = desk_->PostOrder(Fixture("directory_16k.0"));
    EXPECT_EQ(posted.status, 201) << posted.body;
    EXPECT_EQ(ListedIds().size(), 2u);
}

TEST_F(DeskOnPostgresqlTest, AnswersWithAnErrorWhileItsDatabaseIsGone) {
    PostgresqlDatabase own(std::getenv("KELMARK_TEST_POSTGRESQL"),
                           PostgresqlDatabase::Scope::Database);
    const std::unique_ptr<OrderStore> store = OpenStore(own.Location());
    RunningDesk desk(*store, TestSettings(), Clock());
    const std::string token = AddToken(*store, "ana");
    ASSERT_EQ(desk.PostOrder(Fixture("raw_64k.0")).status, 201);
    own.Drop();
    for (const Answer& answer :
         {desk.Get("/api/orders", Bearer(token)), desk.PostOrder(Fixture("raw_64k.0"))}) {
        EXPECT_EQ(answer.status, 500) << answer.body;
        EXPECT_EQ(answer.Header("Content-Type"), "application/json");
        EXPECT_NE(answer.Error().find("could not answer"), std::string::npos) << answer.body;
    }
    EXPECT_EQ(desk.Get("/api/desk").status, 200); // the desk itself goes on
}

} // namespace
