/*
 * Runs dbus-daemon for the object's lifetime; --nofork keeps it at the pid that StopRunServer
 * signals.
 */
#include "SessionBus.h"

SessionBus::SessionBus()
    : daemon_(StartRunServer({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address={fd}"}))
{}

SessionBus::~SessionBus()
{
    StopRunServer(daemon_);
}
