#include "Jet4Header.h"

#include "orvessa/jet4/ByteOrder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace orvessa::jet4 {

namespace {

void MaskWithRc4(std::span<std::uint8_t> bytes, std::span<const std::uint8_t> key)
{
    std::uint8_t s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<std::uint8_t>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % key.size()]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    int i = 0, j = 0;
    for (auto &b : bytes) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        b ^= s[(s[i] + s[j]) & 0xFF];
    }
}

// Values Access 2000 writes into every header it makes; their meaning is
// not documented, and readers do not look at them.
constexpr std::uint8_t AccessFixedFields[] = {0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                                              0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};
constexpr std::size_t AccessFixedFieldsOffset = 0x18;
constexpr std::uint32_t AccessField6A = 0x21AA;
constexpr std::uint32_t AccessField98 = 0x0654;
constexpr char AccessEngineVersion[] = "4.0";
constexpr std::size_t AccessEngineVersionOffset = 0x9C;
constexpr std::size_t AccessTrailerOffset = 0xE00;

} // namespace

Page EncodeHeaderPage(std::uint16_t codePage, std::uint16_t sortOrder, double creationDate)
{
    Page page{};
    PutU8(page, 1, 0x01);
    std::memcpy(page.data() + HeaderMagicOffset, HeaderMagic, sizeof HeaderMagic);
    PutU32(page, HeaderVersionOffset, VersionJet4);
    std::copy(std::begin(AccessFixedFields), std::end(AccessFixedFields), page.begin() + AccessFixedFieldsOffset);
    PutU16(page, HeaderCodePageOffset, codePage);
    // The database key at 0x3E stays 0: the pages that follow are not encrypted.

    // No password: the stored password is the mask alone, four bytes of the
    // creation date's whole days repeated.
    const auto dateMask = static_cast<std::uint32_t>(static_cast<std::int32_t>(creationDate));
    for (std::size_t at = HeaderPasswordOffset; at < HeaderPasswordOffset + HeaderPasswordLength; at += 4)
        PutU32(page, at, dateMask);
    PutU32(page, 0x6A, AccessField6A);
    PutU16(page, HeaderSortOrderOffset, sortOrder);
    const auto dateBits = std::bit_cast<std::uint64_t>(creationDate);
    PutU32(page, HeaderCreationDateOffset, static_cast<std::uint32_t>(dateBits));
    PutU32(page, HeaderCreationDateOffset + 4, static_cast<std::uint32_t>(dateBits >> 32));
    PutU32(page, 0x98, AccessField98);
    std::memcpy(page.data() + AccessEngineVersionOffset, AccessEngineVersion, sizeof AccessEngineVersion);
    PutU16(page, AccessTrailerOffset, 0x0101);
    for (std::size_t at = AccessTrailerOffset + 2; at < PageSize; at += 2)
        PutU16(page, at, 0x0100);

    MaskWithRc4(std::span(page).subspan(HeaderMaskOffset, HeaderMaskLength), HeaderMaskKey);
    return page;
}

} // namespace orvessa::jet4
