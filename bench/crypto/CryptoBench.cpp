// The content cipher beside OpenSSL's DES-ECB on the same bytes.
// DecryptHexText's baseline is a plain table hex decode plus OpenSSL's decrypt.

#include "RatioReporter.h"
#include "orvessa/crypto/ContentCipher.h"
#include "orvessa/crypto/Unit_DESCrypt.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include <array>
#include <random>
#include <string>

namespace {

// Both sides derive their schedules from this key through FoldKey, so they decipher with the same
// DES key.
constexpr std::string_view Key = "725";

// Enciphered content of `bytes` plain bytes, none of them zero, so that the
// whole text is deciphered rather than cut at a zero byte.
std::string ContentHex(std::size_t bytes)
{
    // The fixed seed gives both benchmarks identical text for a given size.
    std::mt19937_64 random(1);
    std::string plain(bytes, '\0');
    // The remainder is 0 to 254, so the byte is 1 to 255.
    for (char &c : plain)
        c = static_cast<char>(1 + random() % 255);
    return orvessa::crypto::EncipherHexText(plain, Key);
}

DES_key_schedule OpenSslSchedule()
{
    DES_cblock key;
    const auto folded = FoldKey(Key);
    std::copy(folded.begin(), folded.end(), key);
    DES_key_schedule schedule;
    // The unchecked call accepts the folded key whatever its parity bits, which a checked one
    // could refuse.
    DES_set_key_unchecked(&key, &schedule);
    return schedule;
}

void OursDecryptHexText(benchmark::State &state)
{
    const std::string hex = ContentHex(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(DecryptHexText(hex, Key));
    // Counts hex characters, two for each cipher byte, as the baseline does, so the rates compare
    // directly.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(hex.size()));
}

void BaselineDecryptHexText(benchmark::State &state)
{
    const std::string hex = ContentHex(static_cast<std::size_t>(state.range(0)));
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 10; ++c)
        values['0' + c] = static_cast<std::int8_t>(c);
    // Upper and lower case map to the same values: 'A' and 'a' both give 10.
    for (int c = 0; c < 6; ++c)
        values['A' + c] = values['a' + c] = static_cast<std::int8_t>(10 + c);
    DES_key_schedule schedule = OpenSslSchedule();
    for (auto _ : state) {
        // Allocated inside the loop, so the buffers' cost is part of the baseline's time.
        std::string bytes(hex.size() / 2, '\0');
        // The first digit is the high half: "4F" becomes 4 << 4 | 15, which is 79.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(values[std::uint8_t(hex[2 * i])] << 4 | values[std::uint8_t(hex[2 * i + 1])]);
        std::string plain(bytes.size(), '\0');
        // ECB deciphers each 8-byte block independently. The step assumes whole blocks, that is a
        // hex length divisible by 16.
        for (std::size_t at = 0; at < bytes.size(); at += 8)
            DES_ecb_encrypt(reinterpret_cast<const_DES_cblock *>(bytes.data() + at),
                            reinterpret_cast<DES_cblock *>(plain.data() + at), &schedule, DES_DECRYPT);
        benchmark::DoNotOptimize(plain);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(hex.size()));
}

void OursBlocks(benchmark::State &state)
{
    // Key setup stays outside the timed loop, leaving only the block operation to measure.
    const DesKeySchedule schedule = DesSetKey(FoldKey(Key), DesDecryptionOrder);
    DesBlock block{1, 2, 3, 4, 5, 6, 7, 8}, out{};
    for (auto _ : state) {
        DesDecryptBlock(schedule, block, out);
        // Feeding a result byte into the next input makes each pass depend on the one before, so
        // passes can't be overlapped or hoisted out of the loop.
        block[0] = out[0];
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * 8);
}

void BaselineBlocks(benchmark::State &state)
{
    DES_key_schedule schedule = OpenSslSchedule();
    DES_cblock block = {1, 2, 3, 4, 5, 6, 7, 8}, out{};
    for (auto _ : state) {
        DES_ecb_encrypt(&block, &out, &schedule, DES_DECRYPT);
        // The same dependency as in OursBlocks, to keep the two loops alike.
        block[0] = out[0];
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * 8);
}

} // namespace

// The arguments are plain text sizes of 1 KiB, 64 KiB and 1 MiB; the baseline needs the same list
// for its runs to correspond.
BENCHMARK(OursDecryptHexText)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BaselineDecryptHexText)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(OursBlocks);
BENCHMARK(BaselineBlocks);

ORVESSA_BENCHMARK_MAIN();
