// The copies meet on a Unix socket: a file in the runtime folder, or a name
// in the abstract namespace where the folder cannot hold one.

#include "orvessa/app/RunningCopy.h"

#include "EndOfRun.h"
#include "RunningCopyRequest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace orvessa::app {

namespace {

// Where the folder cannot hold the socket (a path too long for a socket
// address, no free inodes, something planted at its name): a name in the
// abstract namespace, from the user and the folder. Anyone may connect to
// it, so both ends check the other's user.
QByteArray AbstractSocketName(const QString &folder)
{
    const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256).toHex();
    return "orvessa-window-" + QByteArray::number(::geteuid()) + '-' + digest.left(32);
}

bool PeerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

struct SocketAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

// The address of `name`, a path or (abstract) a name without one; none when
// it does not fit.
std::optional<SocketAddress> AddressOf(const QByteArray &name, bool abstract)
{
    SocketAddress socket;
    socket.address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0; // the abstract namespace: a leading NUL
    if (name.size() + offset >= sizeof socket.address.sun_path)
        return std::nullopt;
    std::memcpy(socket.address.sun_path + offset, name.constData(), std::size_t(name.size()));
    socket.length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + std::size_t(name.size()) + !abstract);
    return socket;
}

// A listening socket at `name`; -1 when it cannot be made.
int ListenAt(const QByteArray &name, bool abstract)
{
    const std::optional<SocketAddress> at = AddressOf(name, abstract);
    if (!at)
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (!abstract)
        ::unlink(name.constData()); // left by a copy that has ended: only the copy holding the file listens
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&at->address), at->length) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A socket connected to `name` whose other end is this user's; -1 for none.
int ConnectTo(const QByteArray &name, bool abstract)
{
    const std::optional<SocketAddress> at = AddressOf(name, abstract);
    if (!at)
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&at->address), at->length) != 0 || !PeerIsThisUser(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::max<decltype(left)>(left, 0));
}

// Sends the request on `fd` and reads the answer's line; empty when the other
// end says nothing whole before `deadline`.
QByteArray Ask(int fd, Clock::time_point deadline)
{
    QByteArray answer;
    pollfd wait{fd, POLLOUT, 0};
    std::size_t sent = 0;
    while (sent < sizeof ShowRequest - 1) {
        if (::poll(&wait, 1, MillisecondsUntil(deadline)) <= 0)
            return answer;
        const ssize_t count = ::send(fd, ShowRequest + sent, sizeof ShowRequest - 1 - sent, MSG_NOSIGNAL);
        if (count < 0 && errno != EINTR)
            return answer;
        sent += std::size_t(std::max<ssize_t>(count, 0));
    }
    wait.events = POLLIN;
    while (!answer.contains('\n') && ::poll(&wait, 1, MillisecondsUntil(deadline)) > 0) {
        char buffer[64];
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        if (count == 0 || (count < 0 && errno != EINTR))
            break;
        answer.append(buffer, std::max<qsizetype>(count, 0));
    }
    return answer;
}

// One connection to the listening socket, from its accepting to its end.
class Request : public QObject {
public:
    Request(int fd, QObject *parent)
        : QObject(parent)
        , fd_(fd)
        , readable_(fd, QSocketNotifier::Read, this)
    {}
    ~Request() override
    {
        readable_.setEnabled(false);
        ::close(fd_);
    }
    int descriptor() const { return fd_; }
    QSocketNotifier &readable() { return readable_; }
    QByteArray received;

private:
    int fd_;
    QSocketNotifier readable_;
};

} // namespace

bool AskRunningCopyToShow(const QString &folder, int waitMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    const QByteArray path = QFile::encodeName(RunningCopySocketPath(folder));
    do {
        for (const bool abstract : {false, true}) {
            const int fd = ConnectTo(abstract ? AbstractSocketName(folder) : path, abstract);
            if (fd < 0)
                continue;
            const QByteArray answer = Ask(fd, deadline);
            ::close(fd);
            if (answer.contains('\n'))
                return answer == ShownAnswer;
        }
        // Not listening yet: the running copy may be between taking its file
        // and opening its socket.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < deadline);
    return false;
}

RunningCopyListener::RunningCopyListener() = default;

bool RunningCopyListener::listen(const QString &folder, QWidget *window)
{
    close();
    window_ = window;
    const QString path = RunningCopySocketPath(folder);
    listening_ = ListenAt(QFile::encodeName(path), false);
    if (listening_ >= 0) {
        socketFile_ = path;
        RemoveAtEndOfRun(EndOfRunStep::RemoveSocket, this, [file = socketFile_] { QFile::remove(file); });
    } else {
        listening_ = ListenAt(AbstractSocketName(folder), true);
        if (listening_ < 0)
            return false;
    }
    notifier_ = new QSocketNotifier(listening_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &RunningCopyListener::acceptRequests);
    return true;
}

void RunningCopyListener::close()
{
    if (listening_ < 0)
        return;
    delete notifier_;
    notifier_ = nullptr;
    ::close(listening_);
    listening_ = -1;
    if (!socketFile_.isEmpty())
        QFile::remove(socketFile_);
    socketFile_.clear();
    NothingToRemoveAtEndOfRun(EndOfRunStep::RemoveSocket, this);
}

void RunningCopyListener::acceptRequests()
{
    for (;;) {
        const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors or memory: the socket stays, and is
                // tried again once some may have been let go.
                notifier_->setEnabled(false);
                QTimer::singleShot(100, notifier_, [notifier = notifier_] { notifier->setEnabled(true); });
            }
            return;
        }
        if (!PeerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        take(fd);
    }
}

void RunningCopyListener::take(int fd)
{
    auto *request = new Request(fd, this);
    hold(request);
    const auto readRequest = [this, request] {
        char buffer[64];
        ssize_t count;
        while ((count = ::recv(request->descriptor(), buffer, sizeof buffer, 0)) > 0)
            request->received.append(buffer, count);
        const bool ended = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        const std::optional<QByteArray> answer = answerTo(request->received);
        // A few bytes into an empty socket buffer: sent whole, unless the
        // asking copy has gone, and then there is no one to tell.
        if (answer)
            ::send(request->descriptor(), answer->constData(), std::size_t(answer->size()),
                   MSG_NOSIGNAL | MSG_DONTWAIT);
        if (answer || ended) {
            request->readable().setEnabled(false);
            request->deleteLater();
        }
    };
    connect(&request->readable(), &QSocketNotifier::activated, this, readRequest);
}

} // namespace orvessa::app
