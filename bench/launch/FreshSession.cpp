/*
 * Makes two uniquely named folders on construction and deletes both trees on destruction, so one
 * object's lifetime bounds the state a launch can leave behind.
 */
#include "FreshSession.h"

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string MakeFolder(const std::filesystem::path &parent, const char *prefix)
{
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string and holds
    // the real path afterwards.
    std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make " + pattern);
    ::chmod(pattern.c_str(), 0700);
    return pattern;
}

// A session's runtime folder (/run/user/N) lies on a memory file system.
std::filesystem::path RuntimeParent()
{
    const std::filesystem::path memory("/dev/shm");
    return ::access(memory.c_str(), W_OK) == 0 ? memory : std::filesystem::temp_directory_path();
}

} // namespace

FreshSession::FreshSession()
    : home_(MakeFolder(std::filesystem::temp_directory_path(), "launch-home-"))
    , runtimeDir_(MakeFolder(RuntimeParent(), "launch-runtime-"))
{}

FreshSession::~FreshSession()
{
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
    std::filesystem::remove_all(runtimeDir_, ignored);
}
