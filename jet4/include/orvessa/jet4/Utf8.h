#pragma once
// UTF-8, one character at a time, for every reader and writer of text in the
// tree: the Jet text both ways, the data layer's folding and the edition's
// rules. The decoder takes well-formed UTF-8 alone and says where a byte
// starts no character; each caller decides what becomes of such a byte (the
// Jet text refuses the text, the folding keeps the byte as it stands, the
// rules read U+FFFD).

#include <cstddef>
#include <string>
#include <string_view>

namespace orvessa::jet4 {

// The code point DecodeUtf8 gives for a byte that starts no character; no
// character has it.
inline constexpr char32_t NotUtf8 = 0xFFFFFFFE;

struct Utf8Character {
    char32_t codePoint; // NotUtf8 for a byte that starts no character
    std::size_t length; // in bytes; 1 for such a byte
};

inline bool IsUtf8Continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The character that starts at `at`, `available` (at least 1) bytes before
// the text ends. Overlong forms, surrogates, code points above U+10FFFF and
// sequences cut short are no characters.
inline Utf8Character DecodeUtf8(const unsigned char *at, std::size_t available)
{
    const unsigned char lead = at[0];
    if (lead < 0x80)
        return {lead, 1};
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (available >= 2 && IsUtf8Continuation(at[1]))
            return {(lead & 0x1Fu) << 6 | (at[1] & 0x3Fu), 2};
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        // E0 would be overlong below A0; ED above 9F would be a surrogate.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        if (available >= 3 && at[1] >= low && at[1] <= high && IsUtf8Continuation(at[2]))
            return {(lead & 0x0Fu) << 12 | (at[1] & 0x3Fu) << 6 | (at[2] & 0x3Fu), 3};
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        if (available >= 4 && at[1] >= low && at[1] <= high && IsUtf8Continuation(at[2]) && IsUtf8Continuation(at[3]))
            return {(lead & 0x07u) << 18 | (at[1] & 0x3Fu) << 12 | (at[2] & 0x3Fu) << 6 | (at[3] & 0x3Fu), 4};
    }
    return {NotUtf8, 1};
}

// Writes `cp` (at most U+10FFFF, no surrogate) at `out`; returns the end.
inline char *EncodeUtf8(char32_t cp, char *out)
{
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | cp >> 6);
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | cp >> 12);
        *out++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | cp >> 18);
        *out++ = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// The characters of `text`, each byte that starts none as U+FFFD.
inline std::u32string Utf8ToUtf32(std::string_view text)
{
    std::u32string characters;
    const auto *at = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = at + text.size();
    while (at < end) {
        const Utf8Character c = DecodeUtf8(at, static_cast<std::size_t>(end - at));
        characters.push_back(c.codePoint == NotUtf8 ? U'\uFFFD' : c.codePoint);
        at += c.length;
    }
    return characters;
}

} // namespace orvessa::jet4
