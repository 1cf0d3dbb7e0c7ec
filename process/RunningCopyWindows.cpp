// The copies meet on a named pipe, through Qt's local server.

#include "orvessa/process/RunningCopy.h"
#include "orvessa/process/TerminationSignals.h"

#include "RunningCopyRequest.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

#include <windows.h>

namespace orvessa::process {

bool AskRunningCopyToShow(const QString &folder, int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return int(qMax<qint64>(0, waitMs - clock.elapsed())); };
    do {
        QLocalSocket socket;
        socket.connectToServer(RunningCopySocketPath(folder));
        if (socket.waitForConnected(qMin(left(), 200))) {
            // This start may take the foreground, being the user's doing:
            // the running copy, which may not, is given the right to.
            ULONG running = 0;
            if (GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(socket.socketDescriptor()), &running))
                AllowSetForegroundWindow(running);
            socket.write(KeptShowRequest());
            socket.waitForBytesWritten(left());
            QByteArray answer;
            while (!answer.contains('\n') && socket.waitForReadyRead(left()))
                answer += socket.readAll();
            if (answer.contains('\n'))
                return answer == ShownAnswer;
        }
        // Not listening yet: the running copy may be between taking its file
        // and opening its pipe.
        QThread::msleep(20);
    } while (left() > 0 && !TerminationSignalReceived());
    return false;
}

RunningCopyListener::RunningCopyListener()
{
    // The pipe's default access lets every user of the machine connect.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *request = server_.nextPendingConnection())
            take(request);
    });
}

bool RunningCopyListener::listen(const QString &folder, QWidget *window)
{
    close();
    window_ = window;
    const QString path = RunningCopySocketPath(folder);
    QLocalServer::removeServer(path);
    // A pipe leaves nothing on disk: it goes with the process.
    return server_.listen(path);
}

void RunningCopyListener::close()
{
    server_.close();
}

void RunningCopyListener::take(QLocalSocket *request)
{
    hold(request);
    // The pipe is read no further than a request goes.
    request->setReadBufferSize(qint64(MostRequestBytes));
    connect(request, &QLocalSocket::disconnected, request, &QObject::deleteLater);
    auto readRequest = [this, request, received = QByteArray()]() mutable {
        received += request->read(qint64(MostRequestBytes) - received.size());
        const std::optional<QByteArray> answer = answerTo(received);
        if (!answer)
            return;
        request->write(*answer);
        request->flush();
        request->disconnectFromServer();
    };
    connect(request, &QLocalSocket::readyRead, this, readRequest);
    readRequest();
}

} // namespace orvessa::process
