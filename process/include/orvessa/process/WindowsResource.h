#pragma once
// The program file's own Windows resources (those its .rc file names).

#include <QString>

#include <optional>
#include <span>

namespace orvessa::process {

// The bytes of resource `name` of `type` in the program file, as they lie in
// its image (no copy); names and types match ignoring case, as Windows does.
// Empty when the program holds no such resource.
std::optional<std::span<const unsigned char>> WindowsResourceBytes(const QString &name, const QString &type);

} // namespace orvessa::process
