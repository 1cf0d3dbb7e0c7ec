#include "orvessa/jet4/Jet4Text.h"

#include "orvessa/jet4/Jet4Format.h"
#include "orvessa/jet4/Utf8.h"

#include <cstdint>
#include <cstring>

namespace orvessa::jet4 {
namespace {

// End of the run of bytes 0x01 to 0x7F that starts at `at`: in the
// compressed form, characters that are the same in UTF-8. Eight at a time.
std::size_t AsciiRunEnd(const unsigned char *bytes, std::size_t at, std::size_t size)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        if ((word & highs) || ((word - ones) & ~word & highs)) // a high bit, or a zero byte
            break;
    }
    while (at < size && bytes[at] != 0x00 && bytes[at] < 0x80)
        ++at;
    return at;
}

// Turns UTF-16 code units into UTF-8, pairing surrogates.
class Utf16Writer {
public:
    explicit Utf16Writer(char *out)
        : out_(out)
    {}

    // Characters below U+0080, one byte each.
    void ascii(const unsigned char *bytes, std::size_t size)
    {
        flushHigh();
        std::memcpy(out_, bytes, size);
        out_ += size;
    }

    void unit(char16_t u)
    {
        if (u >= 0xD800 && u <= 0xDBFF) {
            flushHigh();
            high_ = u;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            if (high_) {
                out_ = EncodeUtf8(0x10000 + ((char32_t(high_) - 0xD800) << 10) + (u - 0xDC00), out_);
                high_ = 0;
            } else {
                out_ = EncodeUtf8(0xFFFD, out_);
            }
        } else {
            flushHigh();
            out_ = EncodeUtf8(u, out_);
        }
    }

    // Where the text ends, once a dangling high surrogate is written out.
    char *finish()
    {
        flushHigh();
        return out_;
    }

private:
    void flushHigh()
    {
        if (high_)
            out_ = EncodeUtf8(0xFFFD, out_);
        high_ = 0;
    }

    char *out_;
    char16_t high_ = 0;
};

} // namespace

std::size_t JetTextToUtf8(const unsigned char *bytes, std::size_t size, char *out)
{
    Utf16Writer writer(out);
    if (size >= 2 && bytes[0] == CompressedTextMarker[0] && bytes[1] == CompressedTextMarker[1]) {
        bool compressed = true;
        std::size_t at = 2;
        while (at < size) {
            if (bytes[at] == 0x00) {
                compressed = !compressed;
                ++at;
            } else if (compressed) {
                writer.unit(bytes[at++]);
                const std::size_t end = AsciiRunEnd(bytes, at, size);
                writer.ascii(bytes + at, end - at); // the common run, copied whole
                at = end;
            } else if (at + 1 < size) {
                writer.unit(static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8));
                at += 2;
            } else {
                break;
            }
        }
    } else {
        for (std::size_t at = 0; at + 1 < size; at += 2) {
            if (bytes[at + 1] == 0x00 && bytes[at] < 0x80)
                writer.ascii(bytes + at, 1);
            else
                writer.unit(static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8));
        }
    }
    return static_cast<std::size_t>(writer.finish() - out);
}

} // namespace orvessa::jet4
