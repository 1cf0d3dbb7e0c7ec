#pragma once
// Where the copies meet, in the working folder, and what they say to each
// other there: one line each way.

#include <QByteArray>

#include <cstddef>
#include <optional>

namespace orvessa::process {

inline constexpr char RunningCopySocketName[] = "orvessa-window.socket";

// The request to show, "show\n", or with the asking copy's launch token,
// "show TOKEN\n": the token that lets the running copy's window come forward
// on a desktop that keeps programs from taking the focus unasked.
inline constexpr char ShowRequest[] = "show\n";
inline constexpr char ShownAnswer[] = "shown\n";

// The tokens launchers give are a few dozen characters (a UUID, a startup id
// of a launcher, the program, a process and a host name); one longer than this
// is no token.
inline constexpr std::size_t MostLaunchTokenBytes = 255;

// A request must be whole within this time, and no more than this many are
// held at once: connections that never send can neither pile up nor use up
// the program's descriptors.
inline constexpr int RequestTimeoutMs = 2000;
inline constexpr std::size_t MostHeldRequests = 8;

// No more than this is read of a request: one byte past the longest request
// to show. Whatever has not ended its line by then is no request and is
// dropped, not read on.
inline constexpr std::size_t MostRequestBytes = sizeof "show " - 1 + MostLaunchTokenBytes + sizeof "\n" - 1 + 1;

// A launch token: 1 to MostLaunchTokenBytes printable ASCII characters,
// without spaces, quotes or backslashes, so that it goes into a request line
// and an X11 startup message as it is.
bool IsLaunchToken(const QByteArray &text);

// The request to show that hands on `launchToken`; the plain request where it
// is empty or no token.
QByteArray ShowRequestWith(const QByteArray &launchToken);

// What `received`, a whole request, asks: nullopt for no request to show;
// otherwise the launch token it carries, empty for none. A request to show
// whose token is malformed shows all the same, without it.
std::optional<QByteArray> LaunchTokenOfShowRequest(const QByteArray &received);

// The request this start sends: with the launch token that KeepLaunchToken()
// kept, if any.
QByteArray KeptShowRequest();

} // namespace orvessa::process
