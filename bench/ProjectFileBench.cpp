// How fast a project file is assembled, how fast the CRC runs over a
// whole read buffer, and what an access code's check costs.

#include "CheckCode.h"
#include "Digests.h"
#include "Packet.h"
#include "ProjectFile.h"
#include "ProjectReader.h"

#include <benchmark/benchmark.h>

using namespace kelmark;

namespace {

// The largest file the field limits allow: every address field full, the
// widest serial field and the largest raw data text.
WizardEntries LargestOrder() {
    WizardEntries e;
    e.companyName = std::string(40, 'C');
    e.contact = std::string(40, 'T');
    e.streetAddress = std::string(40, 'A');
    e.mailStop = std::string(10, 'M');
    e.city = std::string(30, 'I');
    e.state = std::string(10, 'S');
    e.zip = std::string(10, 'Z');
    e.country = std::string(20, 'O');
    e.phoneAreaCode = std::string(10, '1');
    e.phoneNumber = std::string(10, '2');
    e.faxAreaCode = std::string(10, '3');
    e.faxNumber = std::string(10, '4');
    e.deviceText = kDevice64K;
    e.fileSize1024Index = 3;
    e.serialByteCount = "24";
    e.countStyle = kStyleDecimalBcd;
    e.serialStartNumber = std::string(48, '9');
    e.textType = kTextTypeHexadecimal;
    e.hexText1 = std::string(96, 'A');
    e.hexText2 = std::string(98, 'B');
    return e;
}

void AssembleLargestFile(benchmark::State& state) {
    // The builder writes back into the entries only a default name for an
    // empty specified one, which this order has not: every pass builds the
    // same file from the same entries, and copying them is not timed.
    WizardEntries entries = LargestOrder();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const ByteString file = BuildProjectFile(entries, StampTime{2026, 12, 15, 12, 0, 0});
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["files_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(AssembleLargestFile);

// The check code of the largest file: finding the settings lines and the
// SHA-256 of about 240 bytes (what the Save page does on every update, beside
// building the file).
void CheckCodeOfLargestFile(benchmark::State& state) {
    WizardEntries entries = LargestOrder();
    const ByteString file = BuildProjectFile(entries, StampTime{});
    for (auto _ : state) {
        auto code = FileCheckCode(file);
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(CheckCodeOfLargestFile);

// One access code's key at the stored count of iterations: 20,000 as the
// program stores them, and the most a stored hash may ask for. A check of a
// typed code costs three of these, one per stored code.
void Pbkdf2OfAnAccessCode(benchmark::State& state) {
    const std::string salt(16, '\x5a');
    const int iterations = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto key = Pbkdf2HmacSha256("tavern", salt, iterations, 32);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(Pbkdf2OfAnAccessCode)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A full read buffer of varied bytes.
std::string SampleReadBuffer() {
    std::string buffer(601, '\0');
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = static_cast<char>(i * 7);
    }
    return buffer;
}

void CrcOverReadBuffer(benchmark::State& state) {
    const std::string buffer = SampleReadBuffer();
    for (auto _ : state) {
        CrcRegister crc(4);
        crc.Feed(buffer);
        benchmark::DoNotOptimize(crc.Value());
    }
    state.counters["buffers_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 601);
}
BENCHMARK(CrcOverReadBuffer);

// The same buffer through the bitwise reference steps, for comparison.
void CrcBitwiseOverReadBuffer(benchmark::State& state) {
    const std::string buffer = SampleReadBuffer();
    for (auto _ : state) {
        CrcRegister crc(4);
        for (char c : buffer) {
            crc.Crc16Step(static_cast<std::uint8_t>(c));
        }
        benchmark::DoNotOptimize(crc.Value());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 601);
}
BENCHMARK(CrcBitwiseOverReadBuffer);

// Everything Open reads from the largest file: the scan, the texts and the
// start number.
void ReadLargestFile(benchmark::State& state) {
    WizardEntries entries = LargestOrder();
    const ByteString file = BuildProjectFile(entries, StampTime{2026, 12, 15, 12, 0, 0});
    for (auto _ : state) {
        const ReadBuffer buffer(file);
        const ScannedValues values = ScanKeys(buffer, static_cast<int>(file.size()));
        const int count = SerialByteCountOf(values[InfoKey::LEN]);
        const StoredTexts texts = RecoverTexts(buffer, SerialStartAddress(values), count);
        const ByteString start = StartNumberText(StartNumberBytes(buffer, count), true);
        benchmark::DoNotOptimize(texts.text2.data());
        benchmark::DoNotOptimize(start.data());
    }
    state.counters["files_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ReadLargestFile);

} // namespace

BENCHMARK_MAIN();
