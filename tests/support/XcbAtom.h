#pragma once
// Atoms of an X server, by name, for the tests and benchmarks that read
// window properties.

#include <xcb/xcb.h>

namespace orvessa::testing {

// The atom named `name`, made if the server has none yet; XCB_NONE when the
// server does not answer.
xcb_atom_t InternAtom(xcb_connection_t *connection, const char *name);

} // namespace orvessa::testing
