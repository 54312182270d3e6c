// How fast the order desk takes orders: project files posted over HTTP to a
// DeskServer in this process, its SQLite store in a temporary folder, by 1
// and by 16 clients at once, each over a connection it keeps. Beside it, in
// the same run and the same folder, the floor of any durable store: the same
// bytes written to a new file and fsync'ed, one file per order (16 at once
// for 16 clients). Reports orders per second, the 50th and 99th percentile
// time per order, the floor's, and their ratio.
//
// The folder is KELMARK_BENCH_DIR when set, else the temporary directory:
// put it on the disk the desk's data will be on.

#include "DeskServer.h"
#include "ProductionRun.h"
#include "ProjectFile.h"
#include "SqliteStore.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace kelmark;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// An order with both texts and six decimal serial bytes; its units are
// distinct files.
std::string OrderFile() {
    WizardEntries e;
    e.companyName = "Acme Devices";
    e.contact = "Jo Smith";
    e.streetAddress = "1 Main Street";
    e.city = "Springfield";
    e.country = "USA";
    e.phoneAreaCode = "(217)";
    e.phoneNumber = "555-0100";
    e.deviceText = kDevice64K;
    e.fileSize1024Index = 2;
    e.serialByteCount = std::to_string(6); // not "6": a false overlap warning of g++ 12 -O3
    e.countStyle = kStyleDecimalAscii;
    e.serialStartNumber = "100000";
    e.textType = kTextTypeCharacters;
    e.charText1 = "Lot 17 / line B";
    e.charText2 = "Kelmark";
    return BuildProjectFile(e, StampTime{2026, 12, 18, 9, 0, 0});
}

class Folder {
public:
    Folder() {
        const char* chosen = std::getenv("KELMARK_BENCH_DIR");
        const fs::path top = chosen != nullptr ? fs::path(chosen) : fs::temp_directory_path();
        std::string pattern = (top / "kelmark-desk-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Writes the bytes to a new file and syncs it; the floor of a durable store.
bool WriteAndSync(const fs::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    return written;
}

double Percentile(std::vector<double> seconds, double fraction) {
    if (seconds.empty()) {
        return 0;
    }
    std::sort(seconds.begin(), seconds.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(seconds.size() - 1));
    return seconds[at];
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One iteration: every client posts one order at once, then every client
// writes and syncs the same bytes at once. The iteration's time is the
// posting's.
void PostOrders(benchmark::State& state) {
    const auto clients = static_cast<std::size_t>(state.range(0));
    Folder folder;
    fs::create_directories(folder.Path() / "floor");
    desk::SqliteStore store((folder.Path() / "orders.sqlite").string());
    desk::DeskSettings settings;
    settings.port = 0;
    settings.maxOrdersPerMinute = 0;
    settings.threads = 16;
    desk::DeskServer server(store, settings);
    const auto port = server.Bind();
    if (!port) {
        state.SkipWithError("the desk cannot listen on 127.0.0.1");
        return;
    }
    std::thread serving([&server] { server.Run(); });

    const units::ProductionRun run(inspect::InputInMemory("ORDR.7", OrderFile()));
    std::atomic<std::uint64_t> nextUnit{1};
    std::vector<std::vector<double>> posting(clients), floor(clients);
    std::atomic<bool> failed{false}, done{false};
    std::barrier start(static_cast<std::ptrdiff_t>(clients + 1));
    std::barrier posted(static_cast<std::ptrdiff_t>(clients + 1));
    std::barrier synced(static_cast<std::ptrdiff_t>(clients + 1));
    std::vector<std::thread> workers;
    for (std::size_t c = 0; c < clients; ++c) {
        workers.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", *port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(60, 0);
            std::uint64_t floorFile = 0;
            while (true) {
                start.arrive_and_wait();
                if (done) {
                    return;
                }
                const std::uint64_t unit = nextUnit++;
                const std::string file = run.BuildUnit(unit).file;
                const std::string key = "bench-" + std::to_string(unit);
                const auto began = Clock::now();
                const auto answer =
                    client.Post("/api/orders", httplib::Headers{{"Idempotency-Key", key}}, file,
                                "application/x-kelmark-project");
                posting[c].push_back(Since(began));
                if (!answer || answer->status != 201) {
                    failed = true;
                }
                posted.arrive_and_wait();
                std::string name = "c";
                name += std::to_string(c);
                name += "-";
                name += std::to_string(floorFile++);
                const fs::path path = folder.Path() / "floor" / name;
                const auto syncing = Clock::now();
                if (!WriteAndSync(path, file)) {
                    failed = true;
                }
                floor[c].push_back(Since(syncing));
                synced.arrive_and_wait();
            }
        });
    }

    double postingSeconds = 0, syncingSeconds = 0;
    for (auto _ : state) {
        start.arrive_and_wait();
        const auto began = Clock::now();
        posted.arrive_and_wait();
        const double seconds = Since(began);
        const auto syncing = Clock::now();
        synced.arrive_and_wait();
        syncingSeconds += Since(syncing);
        state.SetIterationTime(seconds);
        postingSeconds += seconds;
    }
    done = true;
    start.arrive_and_wait();
    for (auto& worker : workers) {
        worker.join();
    }
    server.Stop();
    serving.join();
    if (failed) {
        state.SkipWithError("an order was not taken, or a file not synced");
        return;
    }

    std::vector<double> all, allFloor;
    for (std::size_t c = 0; c < clients; ++c) {
        all.insert(all.end(), posting[c].begin(), posting[c].end());
        allFloor.insert(allFloor.end(), floor[c].begin(), floor[c].end());
    }
    const double ms = 1000;
    const double p50 = Percentile(all, 0.50), p99 = Percentile(all, 0.99);
    const double floor50 = Percentile(allFloor, 0.50), floor99 = Percentile(allFloor, 0.99);
    state.counters["orders_per_s"] = static_cast<double>(all.size()) / postingSeconds;
    state.counters["floor_files_per_s"] = static_cast<double>(allFloor.size()) / syncingSeconds;
    state.counters["p50_ms"] = p50 * ms;
    state.counters["p99_ms"] = p99 * ms;
    state.counters["floor_p50_ms"] = floor50 * ms;
    state.counters["floor_p99_ms"] = floor99 * ms;
    state.counters["ratio_p50"] = floor50 > 0 ? p50 / floor50 : 0;
    state.counters["ratio_p99"] = floor99 > 0 ? p99 / floor99 : 0;
}
BENCHMARK(PostOrders)
    ->ArgName("clients")
    ->Arg(1)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PostOrders)
    ->ArgName("clients")
    ->Arg(16)
    ->Iterations(150)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
