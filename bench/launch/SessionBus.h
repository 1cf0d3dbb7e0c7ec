#pragma once
// One D-Bus session bus for a whole run, as a desktop log-in starts one: each
// launch finds it in DBUS_SESSION_BUS_ADDRESS. Without it, Qt's libdbus
// starts a bus of its own through the X server at every launch whose process
// group is then ended, and that start-up counts for both programs alike.

#include "RunServer.h"

#include <string>

class SessionBus {
public:
    // Returns once the bus takes connections; throws when it cannot start.
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus &) = delete;
    SessionBus &operator=(const SessionBus &) = delete;

    // As DBUS_SESSION_BUS_ADDRESS takes it.
    const std::string &address() const { return daemon_.readyLine; }

private:
    RunServer daemon_;
};
