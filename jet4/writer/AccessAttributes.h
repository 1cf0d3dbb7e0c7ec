#pragma once
// The extended attributes that decide who may open a file besides its mode:
// the POSIX ACL, an NFSv4 ACL and the security modules' labels (system.* and
// security.*). A database that takes an old file's place takes these too, so
// that nobody may open it who could not open the old one.

#include <filesystem>

namespace orvessa::jet4 {

// Gives the open file `fd` the access attributes of the file at `from` (not
// followed if a link), and no POSIX ACL where `from` has none, whatever its
// folder's default ACL gave it. Throws std::runtime_error naming `from` when it cannot.
void TakeAccessAttributes(const std::filesystem::path &from, int fd);

} // namespace orvessa::jet4
