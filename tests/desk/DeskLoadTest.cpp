// The order desk as a process under load: the real kelmark-desk on
// 127.0.0.1, orders posted by 16 clients at once, then read back with a
// token; and the same killed with SIGKILL in the middle, started again on
// its data, and every order without an answer sent once more.

#include "ProductionRun.h"

#include "DeskTestFiles.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kClients = 16;
constexpr const char* kProjectType = "application/x-kelmark-project";

// A kelmark-desk process on 127.0.0.1 at a free port, its orders in `data`.
// It is killed when this goes, whatever the test's outcome.
class DeskProcess {
public:
    explicit DeskProcess(const fs::path& data) {
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives the test
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            const std::string dataText = data.string();
            const char* args[] = {
                KELMARK_DESK, "--data", dataText.c_str(),          "--listen", "127.0.0.1",
                "--port",     "0",      "--max-orders-per-minute", "0",        "--threads",
                "16",         nullptr};
            ::execv(KELMARK_DESK, const_cast<char* const*>(args));
            ::_exit(127);
        }
        ::close(out[1]);
        output_ = out[0];
        port_ = ReadPort();
    }
    ~DeskProcess() {
        Kill();
        if (output_ >= 0) {
            ::close(output_);
        }
    }
    DeskProcess(const DeskProcess&) = delete;
    DeskProcess& operator=(const DeskProcess&) = delete;

    // The port it printed, 0 if it printed none.
    int Port() const { return port_; }

    // kill -9, and waits until it is gone.
    void Kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    // From the line "The order API:       http://127.0.0.1:PORT/api/orders".
    int ReadPort() {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready{output_, POLLIN, 0};
            if (::poll(&ready, 1, 1000) <= 0) {
                continue;
            }
            char chunk[512];
            const ssize_t got = ::read(output_, chunk, sizeof chunk);
            if (got <= 0) {
                return 0; // it ended without listening
            }
            text.append(chunk, static_cast<std::size_t>(got));
            const std::string marker = "The order API:";
            const auto line = text.find(marker);
            const auto end = line == std::string::npos ? line : text.find('\n', line);
            if (end != std::string::npos) {
                const std::string prefix = "http://127.0.0.1:";
                const auto at = text.find(prefix, line);
                return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + prefix.size());
            }
        }
        return 0;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = 0;
};

// A new API token of the desk whose data is `data`, as kelmark-desk
// --add-token prints it.
std::string AddToken(const fs::path& data) {
    std::string command = KELMARK_DESK;
    command += " --data '";
    command += data.string();
    command += "' --add-token load-test 2>/dev/null";
    FILE* output = ::popen(command.c_str(), "r");
    if (output == nullptr) {
        return {};
    }
    char line[256] = {};
    const bool got = std::fgets(line, sizeof line, output) != nullptr;
    ::pclose(output);
    std::string token = got ? line : "";
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) {
        token.pop_back();
    }
    return token;
}

// Distinct sound project files: units first .. first + count - 1 of the raw
// fixture's order, each a whole file with its own serial number, built by
// the core's file builder.
std::vector<std::string> OrderFiles(std::uint64_t first, std::size_t count) {
    const kelmark::units::ProductionRun run(kelmark::inspect::InputInMemory(
        "raw_64k.0", ReadBytes(fs::path(KELMARK_TEST_DATA) / "raw_64k.0")));
    std::vector<std::string> files;
    for (std::size_t i = 0; i < count; ++i) {
        files.push_back(run.BuildUnit(first + i).file);
    }
    return files;
}

struct Answer {
    int status = 0; // 0: no answer came
    std::int64_t order = 0;
    std::string error; // why none came
};

// Posts orders[which[…]] with their keys from 16 clients at once, each over
// a connection of its own that it keeps; a client stops once `stop` says so.
// `created` counts the 201 answers as they come.
std::vector<Answer> PostAll(int port, const std::vector<std::string>& files,
                            const std::vector<std::string>& keys,
                            const std::vector<std::size_t>& which,
                            const std::atomic<bool>* stop = nullptr,
                            std::atomic<int>* created = nullptr) {
    std::vector<Answer> answers(files.size());
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_connection_timeout(5, 0);
            client.set_read_timeout(30, 0);
            for (std::size_t j = static_cast<std::size_t>(c); j < which.size(); j += kClients) {
                if (stop != nullptr && stop->load()) {
                    return;
                }
                const std::size_t i = which[j];
                const auto result =
                    client.Post("/api/orders", httplib::Headers{{"Idempotency-Key", keys[i]}},
                                files[i], kProjectType);
                Answer& answer = answers[i];
                if (!result) {
                    answer.error = httplib::to_string(result.error());
                    continue; // no answer
                }
                answer.status = result->status;
                const auto body = nlohmann::json::parse(result->body, nullptr, false);
                if (body.is_object() && body["order"].is_number_integer()) {
                    answer.order = body["order"].get<std::int64_t>();
                }
                if (answer.status == 201 && created != nullptr) {
                    ++*created;
                }
            }
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    return answers;
}

std::vector<std::size_t> Every(std::size_t count) {
    std::vector<std::size_t> all(count);
    for (std::size_t i = 0; i < count; ++i) {
        all[i] = i;
    }
    return all;
}

// The maker's side: the API with a token.
class MakerClient {
public:
    MakerClient(int port, const std::string& token) : client_("127.0.0.1", port) {
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
        client_.set_read_timeout(30, 0);
        client_.set_bearer_token_auth(token.c_str());
    }

    // Every order's number, through the list's pages.
    std::vector<std::int64_t> ListAll() {
        std::vector<std::int64_t> ids;
        std::string path = "/api/orders?limit=500";
        for (int page = 0; page < 1000; ++page) {
            const auto result = client_.Get(path.c_str());
            if (!result || result->status != 200) {
                ADD_FAILURE() << "GET " << path << " gave "
                              << (result ? std::to_string(result->status) : "no answer");
                return ids;
            }
            const auto body = nlohmann::json::parse(result->body);
            for (const auto& order : body["orders"]) {
                ids.push_back(order["order"].get<std::int64_t>());
            }
            if (body["next"].is_null()) {
                return ids;
            }
            path =
                "/api/orders?limit=500&after=" + std::to_string(body["next"].get<std::int64_t>());
        }
        ADD_FAILURE() << "the list of orders does not end";
        return ids;
    }

    // The stored file's bytes, or nothing.
    std::optional<std::string> File(std::int64_t id) {
        std::string path = "/api/orders/";
        path += std::to_string(id);
        path += "/file";
        const auto result = client_.Get(path.c_str());
        if (!result || result->status != 200) {
            return std::nullopt;
        }
        EXPECT_EQ(result->get_header_value("Content-Type"), kProjectType);
        return result->body;
    }

    // The order's JSON (with its inspection), or null.
    nlohmann::json Show(std::int64_t id) {
        const auto result = client_.Get(("/api/orders/" + std::to_string(id)).c_str());
        if (!result || result->status != 200) {
            return nullptr;
        }
        return nlohmann::json::parse(result->body, nullptr, false);
    }

private:
    httplib::Client client_;
};

TEST(DeskUnderLoad, TakesTwoThousandOrdersFromSixteenClientsAndGivesBackEachFile) {
    constexpr std::size_t kOrders = 2000;
    TemporaryFolder folder{"desk-load"};
    const fs::path data = folder.Path() / "data";
    const std::string token = AddToken(data);
    ASSERT_EQ(token.rfind("kd_", 0), 0u) << "kelmark-desk --add-token printed no token";
    const auto files = OrderFiles(1, kOrders);
    ASSERT_EQ(std::set<std::string>(files.begin(), files.end()).size(), kOrders);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < kOrders; ++i) {
        keys.push_back("load-" + std::to_string(i));
    }

    DeskProcess desk(data);
    ASSERT_GT(desk.Port(), 0) << "kelmark-desk printed no address";
    const auto answers = PostAll(desk.Port(), files, keys, Every(kOrders));

    std::set<std::int64_t> ids;
    for (std::size_t i = 0; i < kOrders; ++i) {
        ASSERT_EQ(answers[i].status, 201) << "order " << i << " " << answers[i].error;
        ids.insert(answers[i].order);
    }
    ASSERT_EQ(ids.size(), kOrders); // each its own order

    MakerClient maker(desk.Port(), token);
    const auto listed = maker.ListAll();
    EXPECT_EQ(std::set<std::int64_t>(listed.begin(), listed.end()), ids);
    EXPECT_EQ(listed.size(), kOrders);
    for (std::size_t i = 0; i < kOrders; ++i) {
        const auto file = maker.File(answers[i].order);
        ASSERT_TRUE(file) << "order " << answers[i].order;
        ASSERT_EQ(*file, files[i]) << "order " << answers[i].order;
    }
}

TEST(DeskUnderLoad, KeepsEveryAnsweredOrderThroughAKillAndTakesEachRetriedKeyOnce) {
    constexpr std::size_t kOrders = 800;
    constexpr int kKillAfter = 200; // 201 answers before the kill
    TemporaryFolder folder{"desk-load"};
    const fs::path data = folder.Path() / "data";
    const std::string token = AddToken(data);
    ASSERT_EQ(token.rfind("kd_", 0), 0u) << "kelmark-desk --add-token printed no token";
    const auto files = OrderFiles(5001, kOrders);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < kOrders; ++i) {
        keys.push_back("crash-" + std::to_string(i));
    }

    std::vector<Answer> before;
    {
        DeskProcess desk(data);
        ASSERT_GT(desk.Port(), 0) << "kelmark-desk printed no address";
        std::atomic<bool> killed{false};
        std::atomic<int> created{0};
        std::atomic<bool> posted{false};
        std::thread killer([&] {
            while (created.load() < kKillAfter && !posted.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            desk.Kill(); // kill -9, with requests under way
            killed = true;
        });
        before = PostAll(desk.Port(), files, keys, Every(kOrders), &killed, &created);
        posted = true;
        killer.join();
    }
    std::vector<std::size_t> retried;
    std::size_t answered = 0;
    for (std::size_t i = 0; i < kOrders; ++i) {
        if (before[i].status == 0) {
            retried.push_back(i);
        } else {
            ASSERT_EQ(before[i].status, 201) << "order " << i;
            ++answered;
            if (answered % 4 == 0) {
                retried.push_back(i); // a retry whose answer was lost on the way
            }
        }
    }
    ASSERT_GE(answered, static_cast<std::size_t>(kKillAfter));
    ASSERT_LT(answered, kOrders) << "the desk was killed only after the last order";

    DeskProcess desk(data);
    ASSERT_GT(desk.Port(), 0) << "kelmark-desk did not start again on its data";
    const auto after = PostAll(desk.Port(), files, keys, retried);

    // Each key's order: the first answer's, the same on every retry.
    std::map<std::string, std::int64_t> orderOfKey;
    for (std::size_t i = 0; i < kOrders; ++i) {
        if (before[i].status == 201) {
            orderOfKey[keys[i]] = before[i].order;
        }
    }
    for (const std::size_t i : retried) {
        if (before[i].status == 201) {
            EXPECT_EQ(after[i].status, 200) << "order " << i << " was taken twice";
            EXPECT_EQ(after[i].order, before[i].order) << "order " << i;
        } else {
            // 200 where the order was stored before the kill but its answer
            // never left.
            EXPECT_TRUE(after[i].status == 201 || after[i].status == 200)
                << "order " << i << ": " << after[i].status << " " << after[i].error;
            orderOfKey[keys[i]] = after[i].order;
        }
    }
    ASSERT_EQ(orderOfKey.size(), kOrders);
    std::set<std::int64_t> ids;
    for (const auto& [key, id] : orderOfKey) {
        ids.insert(id);
    }
    ASSERT_EQ(ids.size(), kOrders) << "two keys share an order";

    MakerClient maker(desk.Port(), token);
    const auto listed = maker.ListAll();
    EXPECT_EQ(listed.size(), kOrders) << "an order is there twice, or one is missing";
    EXPECT_EQ(std::set<std::int64_t>(listed.begin(), listed.end()), ids);
    for (std::size_t i = 0; i < kOrders; ++i) {
        const std::int64_t id = orderOfKey[keys[i]];
        const auto file = maker.File(id);
        ASSERT_TRUE(file) << "order " << id;
        ASSERT_EQ(*file, files[i]) << "order " << id;
    }
    // Nothing half-written: every stored file is whole by the inspector's check.
    for (const std::int64_t id : listed) {
        const auto order = maker.Show(id);
        ASSERT_TRUE(order.is_object()) << "order " << id;
        EXPECT_EQ(order["inspection"]["verdict"], "ok") << "order " << id;
    }
}

} // namespace
