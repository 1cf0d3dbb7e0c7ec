// The copies meet on a Unix socket in the user's private runtime folder,
// which no other user can enter: no one else can take its name, listen in the
// program's place, or reach the window with connections of their own.

#include "orvessa/process/RunningCopy.h"
#include "orvessa/process/TerminationSignals.h"

#include "EndOfRun.h"
#include "RunningCopyRequest.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace orvessa::process {

namespace {

bool PeerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// The address of the socket in `folder`: its path or, where that is too long
// for a socket address, the same file reached through a descriptor of the
// folder (/proc/self/fd/N/NAME), held for as long as the address is.
class SocketAddress {
public:
    explicit SocketAddress(const QString &folder)
    {
        QByteArray path = QFile::encodeName(RunningCopySocketPath(folder));
        if (std::size_t(path.size()) >= sizeof address_.sun_path) {
            folder_ = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (folder_ < 0)
                return;
            path = "/proc/self/fd/" + QByteArray::number(folder_) + '/' + RunningCopySocketName;
        }
        address_.sun_family = AF_UNIX;
        std::memcpy(address_.sun_path, path.constData(), std::size_t(path.size()));
        length_ = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(path.size()) + 1);
    }
    ~SocketAddress()
    {
        if (folder_ >= 0)
            ::close(folder_);
    }
    SocketAddress(const SocketAddress &) = delete;
    SocketAddress &operator=(const SocketAddress &) = delete;

    // No address: the folder is out of reach.
    bool none() const { return length_ == 0; }
    const sockaddr *get() const { return reinterpret_cast<const sockaddr *>(&address_); }
    socklen_t length() const { return length_; }

private:
    sockaddr_un address_{};
    socklen_t length_ = 0;
    int folder_ = -1;
};

// A listening socket in `folder`; -1 when none can be made there (no free
// inodes, a folder at its name).
int ListenIn(const QString &folder)
{
    const SocketAddress at(folder);
    if (at.none())
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // Left by a copy that has ended: only the copy holding the file listens.
    ::unlink(QFile::encodeName(RunningCopySocketPath(folder)).constData());
    if (::bind(fd, at.get(), at.length()) != 0 || ::listen(fd, 16) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// A socket connected to `at` whose other end is this user's; -1 for none,
// also while the listener's backlog is full: a copy that does not accept
// (stopped, hung) must not hold the asking one in connect().
int ConnectTo(const SocketAddress &at)
{
    if (at.none())
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, at.get(), at.length()) != 0 || !PeerIsThisUser(fd)) {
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

// Sends `request` on `fd` and reads the answer's line; empty when the other
// end says nothing whole before `deadline`.
QByteArray Ask(int fd, const QByteArray &request, Clock::time_point deadline)
{
    QByteArray answer;
    pollfd wait{fd, POLLOUT, 0};
    std::size_t sent = 0;
    while (sent < std::size_t(request.size())) {
        if (::poll(&wait, 1, MillisecondsUntil(deadline)) <= 0)
            return answer;
        const ssize_t count = ::send(fd, request.constData() + sent, std::size_t(request.size()) - sent, MSG_NOSIGNAL);
        if (count < 0 && errno != EINTR && errno != EAGAIN)
            return answer;
        sent += std::size_t(std::max<ssize_t>(count, 0));
    }
    wait.events = POLLIN;
    while (!answer.contains('\n') && ::poll(&wait, 1, MillisecondsUntil(deadline)) > 0) {
        char buffer[64];
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN))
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
    const SocketAddress at(folder);
    const QByteArray request = KeptShowRequest();
    // A signal ends the asking copy as it would end a window.
    while (!TerminationSignalReceived()) {
        if (const int fd = ConnectTo(at); fd >= 0) {
            const QByteArray answer = Ask(fd, request, deadline);
            ::close(fd);
            if (answer.contains('\n'))
                return answer == ShownAnswer;
        }
        if (Clock::now() >= deadline)
            break;
        // Not listening yet (the running copy may be between taking its file
        // and opening its socket), or not accepting.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

RunningCopyListener::RunningCopyListener() = default;

bool RunningCopyListener::listen(const QString &folder, QWidget *window)
{
    close();
    window_ = window;
    listening_ = ListenIn(folder);
    if (listening_ < 0) {
        std::fprintf(stderr, "orvessa：无法在“%s”中建立套接字（%s）；再次启动本程序时将提示程序没有响应。\n",
                     QFile::encodeName(folder).constData(), std::strerror(errno));
        return false;
    }
    socketFile_ = RunningCopySocketPath(folder);
    RemoveAtEndOfRun(EndOfRunStep::RemoveSocket, this, [file = socketFile_] { QFile::remove(file); });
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
    QFile::remove(socketFile_);
    socketFile_.clear();
    NothingToRemoveAtEndOfRun(EndOfRunStep::RemoveSocket, this);
}

// Everything waiting is accepted at each wake-up, so that connections closed
// before their turn leave the backlog at once. Each is read at once as well:
// one that has ended, or sent its whole request, takes nothing more.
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
        // Before anything else, and with nothing made for it: only this
        // user's copies ask, and only root could have connected otherwise.
        if (!PeerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        QByteArray received;
        if (serve(fd, received))
            ::close(fd);
        else
            take(fd, received);
    }
}

bool RunningCopyListener::serve(int fd, QByteArray &received)
{
    char buffer[MostRequestBytes];
    ssize_t count = 0;
    while (std::size_t(received.size()) < MostRequestBytes
           && (count = ::recv(fd, buffer, MostRequestBytes - std::size_t(received.size()), 0)) > 0)
        received.append(buffer, count);
    const bool ended = count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    const std::optional<QByteArray> answer = answerTo(received);
    // A few bytes into an empty socket buffer: sent whole, unless the asking
    // copy has gone, and then there is no one to tell.
    if (answer)
        ::send(fd, answer->constData(), std::size_t(answer->size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    return answer || ended;
}

void RunningCopyListener::take(int fd, const QByteArray &received)
{
    auto *request = new Request(fd, this);
    request->received = received;
    hold(request);
    connect(&request->readable(), &QSocketNotifier::activated, this, [this, request] {
        if (serve(request->descriptor(), request->received)) {
            request->readable().setEnabled(false);
            request->deleteLater();
        }
    });
}

} // namespace orvessa::process
