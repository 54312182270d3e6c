// How fast the maker's side runs: one report in process, and the
// kelmark-inspect program over a directory of 10,000 files, wall time.

#include "Inspection.h"
#include "ProjectFile.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace kelmark;

namespace {

// The entries depend on k alone, so a rerun builds the same orders. Device and size repeat
// together every 12 orders. The phone suffix stays at four digits: k = 8999 gives 9999, and k =
// 9000 wraps to 1000.
WizardEntries Order(int k) {
    WizardEntries e;
    e.companyName = "Customer " + std::to_string(k);
    e.contact = "Buyer";
    e.streetAddress = std::to_string(k) + " Long Road";
    e.city = "Springfield";
    e.country = "USA";
    e.phoneAreaCode = "(217)";
    e.phoneNumber = "555-" + std::to_string(1000 + k % 9000);
    e.deviceText = k % 3 == 0 ? kDevice64K : kDevice16K;
    e.fileSize1024Index = k % 4;
    e.defaultNameChecked = true;
    e.serialByteCount = "4";
    e.countStyle = k % 2 == 0 ? kStyleHexadecimal : kStyleDecimalBcd;
    e.serialStartNumber = std::to_string(10000 + k);
    e.textType = kTextTypeCharacters;
    e.charText1 = "Lot " + std::to_string(k % 97);
    return e;
}

// Order(7) supplies what is not overridden, including the 16K device and BCD counting. At two BCD
// digits per byte, the 48 nines fill all 24 serial bytes.
std::string LargestFile() {
    WizardEntries e = Order(7);
    e.companyName = std::string(40, 'C');
    e.streetAddress = std::string(40, 'A');
    e.fileSize1024Index = 3;
    e.serialByteCount = "24";
    e.serialStartNumber = std::string(48, '9');
    e.textType = kTextTypeHexadecimal;
    e.charText1.clear();
    e.hexText1 = std::string(96, 'A');
    e.hexText2 = std::string(98, 'B');
    return BuildProjectFile(e, StampTime{2026, 12, 15, 12, 0, 0});
}

void InspectLargestFile(benchmark::State& state) {
    // Built before the loop, so only the inspection and the dump of its report are timed.
    const inspect::Input input = inspect::InputInMemory("largest.0", LargestFile());
    for (auto _ : state) {
        const std::string line = inspect::Inspect(input).dump();
        benchmark::DoNotOptimize(line.data());
    }
    state.counters["files_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(InspectLargestFile);

// 10,000 files built from varied orders, one in fifty with a byte changed.
std::filesystem::path WriteOrders(int count) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kelmark-orders-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (int k = 0; k < count; ++k) {
        WizardEntries e = Order(k);
        std::string file = BuildProjectFile(e, StampTime{2026, 12, 15, 12, 0, 0});
        // Orders 0, 50, 100 and so on are altered, 200 of 10,000. XOR with a nonzero mask always
        // changes the byte; the file must be longer than 140 bytes.
        if (k % 50 == 0) {
            file[140] = static_cast<char>(file[140] ^ 0x20);
        }
        // The temporary stream closes at the end of the statement, so no file stays open into the
        // next pass.
        std::ofstream(dir / ("order" + std::to_string(k) + ".0"), std::ios::binary) << file;
    }
    return dir;
}

void InspectDirectoryOf10000Files(benchmark::State& state) {
    const std::filesystem::path dir = WriteOrders(10000);
    const std::string command =
        std::string(KELMARK_INSPECT) + " --jsonl " + dir.string() + " >/dev/null";
    for (auto _ : state) {
        // The timing includes starting the shell and the program. Despite the altered files, the
        // program must exit with zero for the run to count.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("kelmark-inspect failed");
            // Leaving the loop, not the function, still lets the directory be removed.
            break;
        }
    }
    std::filesystem::remove_all(dir);
    state.counters["files_per_second"] = benchmark::Counter(
        10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The work happens in a child process, so wall time is measured rather than this process's CPU
// time.
BENCHMARK(InspectDirectoryOf10000Files)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace

BENCHMARK_MAIN();
