#pragma once

namespace orvessa::process {

// Below a few dozen open files Qt and GLib abort during start-up, or stop at
// a message box that can no longer be drawn. Before anything of Qt runs, the
// program makes sure of the descriptors it needs, or says why it cannot run.

// The open files the program needs: Qt's own (the display, its event
// pipes, fonts, plugins), the working file, the single-copy socket with the
// requests it holds, a picture and a browser being started, with room to
// spare.
inline constexpr unsigned long long NeededOpenFiles = 64;

// Raises the soft limit on open files to NeededOpenFiles where the hard limit
// allows. False, with a message on standard error, where it does not.
bool EnsureOpenFileLimit();

} // namespace orvessa::process
