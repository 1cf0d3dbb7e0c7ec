#include "orvessa/process/WindowsResource.h"

#include <windows.h>

namespace orvessa::process {

std::optional<std::span<const unsigned char>> WindowsResourceBytes(const QString &name, const QString &type)
{
    const auto wide = [](const QString &text) { return reinterpret_cast<const wchar_t *>(text.utf16()); };
    HRSRC found = FindResourceW(nullptr, wide(name), wide(type));
    if (!found)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void *bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return std::nullopt;
    return std::span(static_cast<const unsigned char *>(bytes), SizeofResource(nullptr, found));
}

} // namespace orvessa::process
