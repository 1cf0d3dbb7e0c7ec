#pragma once
// A private D-Bus session bus for one run, as a desktop log-in has one: the
// programs started in the run find it in DBUS_SESSION_BUS_ADDRESS instead of
// having libdbus start one of its own through the X server.

#include <string>
#include <sys/types.h>

namespace orvessa::testing {

class SessionBus {
public:
    // Starts the bus and waits until it takes connections; throws when it
    // cannot be started.
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus &) = delete;
    SessionBus &operator=(const SessionBus &) = delete;

    // As DBUS_SESSION_BUS_ADDRESS takes it.
    const std::string &address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

} // namespace orvessa::testing
