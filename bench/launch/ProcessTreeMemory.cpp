/*
 * Reads /proc once to file each process under its parent, then walks down from the root and adds
 * up resident memory. Processes may come and go meanwhile, so the sum is a snapshot, and pages
 * shared by several processes count once for each.
 */
#include "ProcessTreeMemory.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The parent's id is the second field after the command name, which is in
// parentheses and may itself hold spaces and parentheses.
pid_t ParentOf(const std::filesystem::path &process)
{
    std::ifstream stat(process / "stat");
    std::string line;
    std::getline(stat, line);
    // Searching from the end copes with a ")" in the name: "12 (a) b) S 7" leaves " S 7", so the
    // parent is 7.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 1));
    char state = 0;
    pid_t parent = -1;
    fields >> state >> parent;
    return parent;
}

long ResidentKiB(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    // stol skips the blanks and stops at the unit, so "VmRSS:   5120 kB" gives 5120.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0; // gone meanwhile, or a zombie
}

} // namespace

long ProcessTreeResidentKiB(pid_t root)
{
    std::multimap<pid_t, pid_t> children;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        pid_t process = 0;
        // The whole name must be a number, which leaves out entries such as "self".
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), process);
        if (error == std::errc() && end == name.data() + name.size())
            children.emplace(ParentOf(entry.path()), process);
    }
    long total = 0;
    std::vector<pid_t> pending{root};
    while (!pending.empty()) {
        const pid_t process = pending.back();
        pending.pop_back();
        total += ResidentKiB(process);
        const auto [first, last] = children.equal_range(process);
        for (auto child = first; child != last; ++child)
            pending.push_back(child->second);
    }
    return total;
}
