// Any bytes as an opened file: the check, the directory page, the key scan
// and the recovery of texts and start number. Only the documented errors may
// come out; everything else (a crash, a read outside the buffer, undefined
// behaviour, another exception) is a finding.

#include "CommandErrors.h"
#include "ProjectReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace kelmark;

namespace {
template <typename Step> void Expecting(Step step) {
    try {
        step();
    } catch (const RangeError&) {
    } catch (const OverflowError&) {
    } catch (const ConversionError&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const ReadBuffer buffer(file);
    const int bytesRead = static_cast<int>(std::min(size, kMaxBytesRead));
    if (!LooksLikeProjectFile(buffer)) {
        return 0;
    }
    int entryPageCount = -1;
    if (HasDirectoryMarker(buffer)) {
        const DirectoryEntry entry = ReadDirectoryPage(buffer);
        entryPageCount = entry.pageCount;
    }
    Expecting([&] {
        const ScannedValues values = ScanKeys(buffer, bytesRead);
        const int address = SerialStartAddress(values);
        SplitPhoneNumber(values[InfoKey::PH]);
        DeviceRowFor(values[InfoKey::DV]);
        FileSizeFor(values[InfoKey::DV], entryPageCount);
        const int count = SerialByteCountOf(values[InfoKey::LEN]);
        const StoredTexts texts = RecoverTexts(buffer, address, count);
        TextChoiceFor(texts);
        const ByteString start = StartNumberBytes(buffer, count);
        Expecting([&] { StartNumberText(start, true); });
        Expecting([&] { StartNumberText(start, false); });
        StoredPageCodes(buffer);
        Expecting([&] { RestoredHexText(texts.text1); });
        Expecting([&] { RestoredHexText(texts.text2); });
    });
    return 0;
}
