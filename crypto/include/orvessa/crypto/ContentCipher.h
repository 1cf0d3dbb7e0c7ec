#pragma once
// The edition builder's side of the content cipher: the program only
// deciphers (DecryptHexText); the builder enciphers with the same block
// transform run with an encryption-order key schedule.

#include <string>
#include <string_view>

namespace orvessa::crypto {

// DES-ECB under the folded key, the last block filled with zero bytes, written
// as upper-case hexadecimal digit pairs. DecryptHexText(result, key) gives
// `plain` back up to its first zero byte.
std::string EncipherHexText(std::string_view plain, std::string_view key);

} // namespace orvessa::crypto
