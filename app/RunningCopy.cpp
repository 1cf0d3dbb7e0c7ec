#include "orvessa/app/RunningCopy.h"

#include "EndOfRun.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>

#ifndef _WIN32
#include <QSocketNotifier>

#include <cerrno>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace orvessa::app {

namespace {

constexpr char ShowRequest[] = "show\n";
constexpr char ShownAnswer[] = "shown\n";

// A request must be whole within this time, and no more than this many are
// held at once: connections that never send can neither pile up nor use up
// the program's descriptors.
constexpr int RequestTimeoutMs = 2000;
constexpr std::size_t MostHeldRequests = 8;

} // namespace

QString RunningCopySocketPath(const QString &folder)
{
    return folder + QStringLiteral("/orvessa-window.socket");
}

#ifndef _WIN32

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

// A listening socket at `name`, a path or (abstract) a name without one; -1
// when it cannot be made.
int ListenAt(const QByteArray &name, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0; // the abstract namespace: a leading NUL
    if (name.size() + offset >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path + offset, name.constData(), std::size_t(name.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + std::size_t(name.size()) + !abstract);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (!abstract)
        ::unlink(name.constData()); // left by a copy that has ended: only the copy holding the file listens
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

#endif

bool AskRunningCopyToShow(const QString &folder, int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return int(qMax<qint64>(0, waitMs - clock.elapsed())); };
    do {
        for (const bool abstract : {false, true}) {
            QLocalSocket socket;
#ifndef _WIN32
            if (abstract) {
                socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
                socket.connectToServer(QString::fromLatin1(AbstractSocketName(folder)));
            } else
#endif
                socket.connectToServer(RunningCopySocketPath(folder));
            if (!socket.waitForConnected(qMin(left(), 200)))
                continue;
#ifndef _WIN32
            if (!PeerIsThisUser(int(socket.socketDescriptor())))
                continue;
#endif
            socket.write(ShowRequest);
            socket.waitForBytesWritten(left());
            QByteArray answer;
            while (!answer.contains('\n') && socket.waitForReadyRead(left()))
                answer += socket.readAll();
            if (answer.contains('\n'))
                return answer == ShownAnswer;
        }
        // Not listening yet: the running copy may be between taking its file
        // and opening its socket.
        QThread::msleep(20);
    } while (left() > 0);
    return false;
}

RunningCopyListener::RunningCopyListener()
{
#ifdef _WIN32
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *request = server_.nextPendingConnection())
            take(request);
    });
#endif
}

RunningCopyListener::~RunningCopyListener()
{
    close();
}

bool RunningCopyListener::listen(const QString &folder, QWidget *window)
{
    close();
    window_ = window;
    const QString path = RunningCopySocketPath(folder);
#ifdef _WIN32
    QLocalServer::removeServer(path);
    if (!server_.listen(path))
        return false;
    socketFile_ = server_.fullServerName();
#else
    listening_ = ListenAt(QFile::encodeName(path), false);
    if (listening_ >= 0) {
        socketFile_ = path;
    } else {
        listening_ = ListenAt(AbstractSocketName(folder), true);
        if (listening_ < 0)
            return false;
    }
    notifier_ = new QSocketNotifier(listening_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &RunningCopyListener::acceptRequests);
#endif
    if (!socketFile_.isEmpty())
        RemoveAtEndOfRun(EndOfRunStep::RemoveSocket, this, [file = socketFile_] { QFile::remove(file); });
    return true;
}

void RunningCopyListener::close()
{
#ifdef _WIN32
    server_.close();
#else
    if (listening_ < 0)
        return;
    delete notifier_;
    notifier_ = nullptr;
    ::close(listening_);
    listening_ = -1;
    if (!socketFile_.isEmpty())
        QFile::remove(socketFile_);
#endif
    socketFile_.clear();
    NothingToRemoveAtEndOfRun(EndOfRunStep::RemoveSocket, this);
}

#ifndef _WIN32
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
        auto *request = new QLocalSocket(this);
        if (!request->setSocketDescriptor(fd)) {
            ::close(fd);
            delete request;
            continue;
        }
        take(request);
    }
}
#endif

void RunningCopyListener::take(QLocalSocket *request)
{
    std::erase_if(requests_, [](const HeldRequest &held) { return held.socket.isNull(); });
    if (requests_.size() >= MostHeldRequests) {
        // The oldest goes: a flood of silent connections must not keep out
        // the copy that asks.
        requests_.front().socket->abort();
        requests_.front().socket->deleteLater();
        requests_.erase(requests_.begin());
    }
    requests_.push_back({request, {}});
    connect(request, &QLocalSocket::disconnected, request, &QObject::deleteLater);
    connect(request, &QLocalSocket::readyRead, this, [this, request] { answer(request); });
    QTimer::singleShot(RequestTimeoutMs, request, [request] {
        request->abort();
        request->deleteLater();
    });
    answer(request);
}

void RunningCopyListener::answer(QLocalSocket *request)
{
    // The request so far, kept with its socket until its line is whole.
    const auto held = std::find_if(requests_.begin(), requests_.end(),
                                   [request](const HeldRequest &h) { return h.socket == request; });
    if (held == requests_.end())
        return;
    const QByteArray received = held->received + request->readAll();
    if (!received.contains('\n') && received.size() < int(sizeof ShowRequest)) {
        held->received = received;
        return;
    }
    if (received == ShowRequest && window_) {
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        window_->show();
        window_->raise();
        window_->activateWindow();
        request->write(ShownAnswer);
        request->flush();
    }
    request->disconnectFromServer();
}

} // namespace orvessa::app
