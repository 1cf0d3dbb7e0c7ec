#include "AccessAttributes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>
#include <sys/xattr.h>

namespace orvessa::jet4 {

namespace {

constexpr char PosixAcl[] = "system.posix_acl_access";

bool CarriesAccess(std::string_view name)
{
    return name.starts_with("system.") || name.starts_with("security.");
}

// A filesystem without extended attributes has none to keep.
bool NoneHere(int error)
{
    return error == ENOTSUP || error == ENODATA;
}

[[noreturn]] void Fail(const std::filesystem::path &file, const std::string &what)
{
    throw std::runtime_error(file.string() + ": cannot keep who may open the output: " + what + ": "
                             + std::strerror(errno));
}

// Reads a list or a value whose size may change between asking and reading;
// nullopt when there is none.
template <typename Read>
std::optional<std::vector<char>> ReadGrowing(Read read, const std::filesystem::path &file, const std::string &what)
{
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0 && NoneHere(errno))
            return std::nullopt;
        if (size < 0)
            Fail(file, what);
        std::vector<char> bytes(static_cast<std::size_t>(size));
        const ssize_t got = read(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return bytes;
        }
        if (NoneHere(errno))
            return std::nullopt;
        if (errno != ERANGE)
            Fail(file, what);
    }
}

std::optional<std::vector<char>> ValueOf(const std::filesystem::path &file, const char *name)
{
    return ReadGrowing([&](char *to, std::size_t size) { return ::lgetxattr(file.c_str(), name, to, size); }, file,
                       std::string("reading ") + name);
}

} // namespace

void TakeAccessAttributes(const std::filesystem::path &from, int fd)
{
    const std::vector<char> names =
        ReadGrowing([&](char *to, std::size_t size) { return ::llistxattr(from.c_str(), to, size); }, from,
                    "listing attributes")
            .value_or(std::vector<char>{});
    bool acl = false;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char *name = names.data() + at;
        if (!CarriesAccess(name))
            continue;
        const std::optional<std::vector<char>> taken = ValueOf(from, name);
        if (!taken)
            continue; // gone since the listing
        const std::vector<char> &value = *taken;
        acl = acl || std::strcmp(name, PosixAcl) == 0;
        // What the new file has already (a label its folder gives it) needs
        // no privilege to keep.
        std::vector<char> present(value.size() + 1);
        const ssize_t got = ::fgetxattr(fd, name, present.data(), present.size());
        if (got == static_cast<ssize_t>(value.size()) && std::equal(value.begin(), value.end(), present.begin()))
            continue;
        if (::fsetxattr(fd, name, value.data(), value.size(), 0) != 0)
            Fail(from, std::string("setting ") + name);
    }
    if (!acl && ::fremovexattr(fd, PosixAcl) != 0 && !NoneHere(errno))
        Fail(from, std::string("removing the ACL the folder gave"));
}

} // namespace orvessa::jet4
