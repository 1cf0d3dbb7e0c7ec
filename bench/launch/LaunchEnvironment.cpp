/*
 * Copies this process's environment except for a fixed list of names, then appends the launch's
 * own settings.
 */
#include "LaunchEnvironment.h"

#include <algorithm>
#include <iterator>
#include <string_view>

extern char **environ;

namespace {

// clang-format off
constexpr std::string_view Dropped[] = {
    "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
    "HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
};
// clang-format on

bool IsDropped(std::string_view entry)
{
    // Whole names are compared, so "HOME=/x" is dropped but "HOMEPAGE=x" stays.
    const std::string_view name = entry.substr(0, entry.find('='));
    return std::find(std::begin(Dropped), std::end(Dropped), name) != std::end(Dropped);
}

} // namespace

std::vector<std::string> LaunchEnvironment(const std::string &display, const std::string &sessionBus,
                                           const FreshSession &session)
{
    std::vector<std::string> environment;
    for (char **entry = environ; *entry; ++entry)
        if (!IsDropped(*entry))
            environment.emplace_back(*entry);
    // These four names are also in Dropped, so none of them appears twice. The other XDG folders
    // stay unset, which makes programs fall back to paths under the new HOME.
    environment.push_back("DISPLAY=" + display);
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + sessionBus);
    environment.push_back("HOME=" + session.home());
    environment.push_back("XDG_RUNTIME_DIR=" + session.runtimeDir());
    return environment;
}
