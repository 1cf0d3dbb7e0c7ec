#pragma once
// Little-endian put/get helpers for page buffers, and the big-endian
// appends that index keys and index page links need.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace orvessa::jet4 {

inline void PutU8(std::span<std::uint8_t> buf, std::size_t at, std::uint8_t v)
{
    buf[at] = v;
}

inline void PutU16(std::span<std::uint8_t> buf, std::size_t at, std::uint16_t v)
{
    buf[at] = static_cast<std::uint8_t>(v);
    buf[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutU32(std::span<std::uint8_t> buf, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        buf[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::uint16_t GetU16(std::span<const std::uint8_t> buf, std::size_t at)
{
    return static_cast<std::uint16_t>(buf[at] | (buf[at + 1] << 8));
}

inline std::uint32_t GetU32(std::span<const std::uint8_t> buf, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | buf[at + i];
    return v;
}

// Appending forms, for building variable-length structures in a byte string.
inline void AppendU8(std::string &out, std::uint8_t v)
{
    out.push_back(static_cast<char>(v));
}

inline void AppendU16(std::string &out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v));
    out.push_back(static_cast<char>(v >> 8));
}

inline void AppendU32(std::string &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

inline void AppendU32BigEndian(std::string &out, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

// A record pointer names a row: (page << 8) | slot.
inline std::uint32_t RecordPointer(std::uint32_t page, std::uint8_t slot)
{
    return (page << 8) | slot;
}

} // namespace orvessa::jet4
