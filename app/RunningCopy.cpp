#include "orvessa/app/RunningCopy.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <cstdlib>

namespace {

constexpr char ShowRequest[] = "show\n";
constexpr char ShownAnswer[] = "shown\n";

// The socket file of this process's listener, removed when the process ends
// without closing its window (Qt ends it with exit() when the X server goes).
QByteArray listeningAtExit;

void RemoveSocketAtExit()
{
    if (!listeningAtExit.isEmpty())
        QLocalServer::removeServer(QString::fromLocal8Bit(listeningAtExit));
}

} // namespace

QString RunningCopySocketPath(const QString &folder)
{
    return folder + QStringLiteral("/orvessa-window.socket");
}

bool AskRunningCopyToShow(const QString &folder, int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return int(qMax<qint64>(0, waitMs - clock.elapsed())); };
    do {
        QLocalSocket socket;
        socket.connectToServer(RunningCopySocketPath(folder));
        if (socket.waitForConnected(left())) {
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
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *request = server_.nextPendingConnection()) {
            connect(request, &QLocalSocket::disconnected, request, &QObject::deleteLater);
            connect(request, &QLocalSocket::readyRead, this, [this, request] { answer(request); });
            answer(request);
        }
    });
}

bool RunningCopyListener::listen(const QString &folder, QWidget *window)
{
    close();
    window_ = window;
    const QString path = RunningCopySocketPath(folder);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (!server_.listen(path))
        return false;
    static const bool registered = std::atexit(RemoveSocketAtExit) == 0;
    Q_UNUSED(registered);
    listeningAtExit = QFile::encodeName(server_.fullServerName());
    return true;
}

void RunningCopyListener::close()
{
    if (!server_.isListening())
        return;
    server_.close();
    listeningAtExit.clear();
}

void RunningCopyListener::answer(QLocalSocket *request)
{
    // The request so far, kept with its socket until its line is whole.
    const QByteArray received = request->property("received").toByteArray() + request->readAll();
    if (!received.contains('\n') && received.size() < int(sizeof ShowRequest)) {
        request->setProperty("received", received);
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
