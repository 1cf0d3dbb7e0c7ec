#include "orvessa/crypto/ContentCipher.h"

#include "orvessa/crypto/Unit_DESCrypt.h"

#include <algorithm>

namespace orvessa::crypto {

std::string EncipherHexText(std::string_view plain, std::string_view key)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const DesKeySchedule schedule = DesSetKey(FoldKey(key), DesEncryptionOrder);
    std::string hex;
    hex.reserve((plain.size() + 7) / 8 * 16);
    for (std::size_t at = 0; at < plain.size(); at += 8) {
        DesBlock in{}, out{};
        const std::size_t n = std::min<std::size_t>(8, plain.size() - at);
        std::transform(plain.begin() + static_cast<std::ptrdiff_t>(at),
                       plain.begin() + static_cast<std::ptrdiff_t>(at + n), in.begin(),
                       [](char c) { return static_cast<std::uint8_t>(c); });
        DesDecryptBlock(schedule, in, out);
        for (const std::uint8_t b : out) {
            hex.push_back(digits[b >> 4]);
            hex.push_back(digits[b & 0x0F]);
        }
    }
    return hex;
}

} // namespace orvessa::crypto
