/*
 * Works out which part of the order each byte of the device image belongs to. MapImage has the
 * real file built for its bytes, then lays out a parallel list of roles from the lengths of the
 * same texts; the two agree only while both follow the same packet layout. When the entries are
 * too large, the bytes stay empty but the roles run on past the image, so that OverflowBytes can
 * count the excess and DescribeImage can report it.
 */
#include "ImageMap.h"

#include "DataPages.h"
#include "DataText.h"
#include "DeviceSizing.h"
#include "DirectoryPage.h"
#include "ProjectFile.h"

#include <algorithm>

namespace kelmark {

namespace {

// The roles of the data text, in order.
std::vector<ByteRole> DataTextRoles(const WizardEntries& entries) {
    // Only the sizes of the sections matter here. They must add up to the data text that the
    // builder writes, or each later role shifts against its byte.
    std::vector<ByteRole> roles(kDataTextLeadBytes, ByteRole::Lead);
    roles.insert(roles.end(), TextSectionBytes(entries, 1).size(), ByteRole::Text1);
    roles.insert(roles.end(), SerialField(entries).size(), ByteRole::Serial);
    roles.insert(roles.end(), TextSectionBytes(entries, 2).size(), ByteRole::Text2);
    return roles;
}

// Appends one packet of data roles (with its length bytes, CRC and, for a
// data page, the link byte) and fills with Unused up to end.
void AppendPacket(std::vector<ByteRole>& roles, std::vector<ByteRole>::const_iterator data,
                  std::size_t dataBytes, bool link, std::size_t end) {
    // The link counts toward the packet's length: 28 data bytes and a link make 29, and with one
    // length byte and two CRC bytes the page is full at 32. The count also decides whether a
    // second length byte is needed.
    const std::size_t length = dataBytes + (link ? 1 : 0);
    roles.insert(roles.end(), length >= 255 ? 2 : 1, ByteRole::Length);
    roles.insert(roles.end(), data, data + static_cast<std::ptrdiff_t>(dataBytes));
    if (link) {
        roles.push_back(ByteRole::Link);
    }
    roles.insert(roles.end(), 2, ByteRole::Crc);
    // Only grows the list. The raw layout passes 0 as end and so gets no fill here.
    if (roles.size() < end) {
        roles.resize(end, ByteRole::Unused);
    }
}

} // namespace

namespace {
// Each role's key and words, in the order of the roles.
struct RoleText {
    std::string_view key;
    std::string_view name;
};
constexpr std::array<RoleText, kByteRoleCount> kRoleTexts = {{
    {"unused", "unused (FF)"},
    {"length", "packet length"},
    {"directory", "directory entry"},
    {"lead", "lead bytes"},
    {"text1", "Text 1"},
    {"serial", "serial field"},
    {"text2", "Text 2"},
    {"link", "next page"},
    {"crc", "CRC"},
}};

const RoleText& TextOf(ByteRole role) {
    const auto index = static_cast<std::size_t>(role);
    // A value outside the table falls back to row 0, the unused role, so at() does not throw.
    return kRoleTexts.at(index < kRoleTexts.size() ? index : 0);
}
} // namespace

std::string_view RoleKey(ByteRole role) {
    return TextOf(role).key;
}

std::string_view RoleName(ByteRole role) {
    return TextOf(role).name;
}

int ImageMap::UsedBytes() const {
    // Roles are counted, not byte values, so a data byte that happens to be 0xFF still counts as
    // used. The limit keeps overflow out of the sum.
    const auto image = std::min(roles.size(), kImageBytes);
    return static_cast<int>(std::count_if(roles.begin(), roles.begin() + image,
                                          [](ByteRole r) { return r != ByteRole::Unused; }));
}

int ImageMap::OverflowBytes() const {
    // Returning early also keeps roles.begin() + kImageBytes below from pointing past the end of a
    // shorter list.
    if (roles.size() <= kImageBytes) {
        return 0;
    }
    return static_cast<int>(std::count_if(roles.begin() + kImageBytes, roles.end(),
                                          [](ByteRole r) { return r != ByteRole::Unused; }));
}

// entries is a copy, so a default name that the builder writes back does not reach the caller.
ImageMap MapImage(WizardEntries entries, const StampTime& time) {
    ImageMap map;
    map.directoryLayout = HasDirectory(entries);
    try {
        map.file = BuildProjectFile(entries, time);
        map.bytes = map.file.substr(0, kImageBytes);
    } catch (const EntriesTooLargeError&) {
        map.fits = false;
    }
    const std::vector<ByteRole> data = DataTextRoles(entries);
    map.pageCodes = PageCodes(entries, ImageSize(entries));
    if (map.directoryLayout) {
        // The directory packet: 15 bytes of entry.
        map.roles.push_back(ByteRole::Length);
        map.roles.insert(map.roles.end(), 15, ByteRole::Directory);
        map.roles.insert(map.roles.end(), 2, ByteRole::Crc);
        // One length byte, 15 of entry and two of CRC make 18; the fill brings page 0 to 32, where
        // data page 1 must begin.
        map.roles.resize(kFilePageBytes, ByteRole::Unused);
        // Pages of 28 data text bytes and a link, as SplitDataPages cuts them,
        // past page 3 when they do not fit.
        for (std::size_t start = 0; start < data.size(); start += kDataPageChunk) {
            // A data text of 60 bytes is cut into 28, 28 and 4. The last page then takes 1 + 4 + 1
            // + 2 = 8 bytes and is filled up to offset 128.
            const std::size_t chunk = std::min<std::size_t>(kDataPageChunk, data.size() - start);
            ++map.dataPages;
            AppendPacket(map.roles, data.begin() + static_cast<std::ptrdiff_t>(start), chunk, true,
                         kFilePageBytes * static_cast<std::size_t>(map.dataPages + 1));
        }
    } else {
        AppendPacket(map.roles, data.begin(), data.size(), false, 0);
    }
    // The image is 128 bytes; the overflow ends with its last packet's bytes.
    if (map.roles.size() < kImageBytes) {
        map.roles.resize(kImageBytes, ByteRole::Unused);
    }
    // With 90 bytes of data text a fourth page begins at 128 and takes 1 + 6 + 1 + 2 = 10 bytes,
    // but was filled up to 160. Dropping the fill leaves 138 roles.
    while (map.roles.size() > kImageBytes && map.roles.back() == ByteRole::Unused) {
        map.roles.pop_back();
    }
    return map;
}

std::string DescribeImage(const ImageMap& map) {
    std::string text = map.directoryLayout ? "Directory layout, " + std::to_string(map.dataPages) +
                                                 " data page" + (map.dataPages == 1 ? "" : "s")
                                           : std::string("Raw layout");
    std::vector<std::string> parts;
    // Each range runs from the first to the last byte of a role. Where a text crosses a page end,
    // the range also spans the link, CRC and length bytes in between.
    for (ByteRole role : {ByteRole::Text1, ByteRole::Serial, ByteRole::Text2}) {
        const auto first = std::find(map.roles.begin(), map.roles.end(), role);
        if (first == map.roles.end()) {
            continue;
        }
        const auto last = std::find(map.roles.rbegin(), map.roles.rend(), role);
        const auto from = first - map.roles.begin();
        // last is a reverse iterator: a role found in the final byte of 128 gives 128 - 1 = 127.
        const auto to = map.roles.rend() - last - 1;
        parts.push_back(std::string(RoleName(role)) +
                        (from == to
                             ? " byte " + std::to_string(from)
                             : " bytes " + std::to_string(from) + " to " + std::to_string(to)));
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? "; " : ", ") + parts[i];
    }
    text += "; " + std::to_string(map.UsedBytes()) + " of " + std::to_string(kImageBytes) +
            " bytes used";
    if (!map.fits) {
        text += "; " + std::to_string(map.OverflowBytes()) + " more bytes do not fit";
    }
    return text;
}

} // namespace kelmark
