// libFuzzer target: any content and key give a result without a zero byte,
// never a crash or an exception.

#include "orvessa/crypto/Unit_DESCrypt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte says how much of the rest is the key.
    const std::size_t keySize = std::min<std::size_t>(data[0] % 16, size - 1);
    const std::string_view key(reinterpret_cast<const char *>(data + 1), keySize);
    const std::string_view content(reinterpret_cast<const char *>(data + 1 + keySize), size - 1 - keySize);
    const std::string plain = DecryptHexText(content, key);
    if (plain.find('\0') != std::string::npos || plain.size() > (content.size() + 1) / 2 + 7)
        std::abort();
    return 0;
}
