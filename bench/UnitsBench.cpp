// How fast a production run goes: units built in memory (raw bytes and
// Intel HEX), and runs of 100,000 units written to files, in process and
// by the kelmark-units program, wall time.

#include "ProductionRun.h"
#include "ProjectFile.h"
#include "RunFiles.h"

#include <benchmark/benchmark.h>
#include <string>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace kelmark;
using namespace kelmark::units;

namespace {

// A full order: directory layout, both texts, eight BCD serial bytes.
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
    e.defaultNameChecked = true;
    e.serialByteCount = std::to_string(8); // not "8": a false overlap warning of g++ 12 -O3
    e.countStyle = kStyleDecimalBcd;
    e.serialStartNumber = "2026000000";
    e.textType = kTextTypeCharacters;
    e.charText1 = "Lot 17 / line B / shift 2";
    e.charText2 = "Kelmark";
    return BuildProjectFile(e, StampTime{2026, 12, 15, 12, 0, 0});
}

ProductionRun TheRun() {
    return ProductionRun(inspect::InputInMemory("ORDR.7", OrderFile()));
}

void BuildUnitsInMemory(benchmark::State& state) {
    const ProductionRun run = TheRun();
    const auto format = static_cast<ImageFormat>(state.range(0));
    std::uint64_t unit = 1;
    for (auto _ : state) {
        const Unit built = run.BuildUnit(unit++);
        const std::string bytes = UnitFileBytes(built, format);
        const std::string line = ManifestLine(run, built, "unit.bin");
        benchmark::DoNotOptimize(bytes.data());
        benchmark::DoNotOptimize(line.data());
    }
    state.counters["units_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Format 0 raw bytes, 1 Intel HEX, 2 Motorola S-record.
BENCHMARK(BuildUnitsInMemory)->ArgName("format")->Arg(0)->Arg(1)->Arg(2);

// Under KELMARK_BENCH_DIR when set (a tmpfs, say, to leave the disk out),
// else in the temporary directory. Removing 100,000 files takes long on a
// file system mounted with online discard; that is not timed.
std::filesystem::path Scratch(const std::string& name) {
    const char* chosen = std::getenv("KELMARK_BENCH_DIR");
    const std::filesystem::path top =
        chosen != nullptr ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path();
    return top / ("kelmark-units-bench-" + std::to_string(::getpid()) + "-" + name);
}

constexpr std::uint64_t kRunUnits = 100000;

void WriteRunOf100000Units(benchmark::State& state) {
    const ProductionRun run = TheRun();
    const std::filesystem::path dir = Scratch("files");
    for (auto _ : state) {
        RunRequest request;
        request.count = kRunUnits;
        request.directory = dir;
        request.format = static_cast<ImageFormat>(state.range(0));
        const RunOutcome outcome = WriteRun(run, request);
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        if (!outcome.written) {
            state.SkipWithError(outcome.error.c_str());
            break;
        }
    }
    state.counters["units_per_second"] =
        benchmark::Counter(static_cast<double>(kRunUnits) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(WriteRunOf100000Units)
    ->ArgName("ihex")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void ProgramRunOf100000Units(benchmark::State& state) {
    const std::filesystem::path order = Scratch("ORDR.7");
    std::ofstream(order, std::ios::binary) << OrderFile();
    const std::filesystem::path dir = Scratch("program");
    const std::string command = std::string(KELMARK_UNITS) + " --count " +
                                std::to_string(kRunUnits) + " --out " + dir.string() + " " +
                                order.string() + " >/dev/null";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        if (status != 0) {
            state.SkipWithError("kelmark-units failed");
            break;
        }
    }
    std::filesystem::remove(order);
    state.counters["units_per_second"] =
        benchmark::Counter(static_cast<double>(kRunUnits) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(ProgramRunOf100000Units)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
