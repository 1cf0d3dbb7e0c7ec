#pragma once
// One window per user. The copy that holds the working file listens on a
// local socket beside it, in the user's private runtime folder; a copy started
// while it runs asks it to bring its window forward and ends without showing
// anything. Both ends check that the other is the same user.
//
// On Linux the sockets are the system's own, watched by the event loop: the
// program needs no network library to start. Windows has a named pipe,
// through Qt's local server, open to the same user only.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#ifdef _WIN32
#include <QLocalServer>
class QLocalSocket;
#else
class QSocketNotifier;
#endif

namespace orvessa::process {

// The socket of the copy running on the working folder `folder`.
QString RunningCopySocketPath(const QString &folder);

// Keeps the token that the launcher gave this start for bringing a window
// forward (Wayland's XDG_ACTIVATION_TOKEN, else X11's DESKTOP_STARTUP_ID), to
// hand on should another copy run. Called before Qt starts: its X11 platform
// takes the startup id out of the environment as it connects.
void KeepLaunchToken();

// Asks the copy running on `folder` to raise and activate its window, with
// the launch token kept, trying for up to `waitMs` (that copy may still be
// starting). True once it answers.
bool AskRunningCopyToShow(const QString &folder, int waitMs = 2000);

class RunningCopyListener : public QObject {
public:
    RunningCopyListener();
    ~RunningCopyListener() override;
    // Listens on the folder's socket; each request brings `window` forward
    // (BringForward.h), with the launch token the request carries. Only the copy that holds the working file listens, so a socket
    // file found there was left by a copy that has ended. False when no
    // socket can be made there (no free inodes, a folder at its name): the
    // program says so on its standard error and runs on, and later copies,
    // finding no one to ask, say that it does not answer.
    bool listen(const QString &folder, QWidget *window);
    // Stops listening and removes the socket file; before the working file is
    // let go, so that the next copy to hold it finds the socket free.
    void close();

private:
    // Keeps a new connection, deleted when it has answered, after a time, or
    // when newer ones crowd it out.
    void hold(QObject *request);
    // What a request that has sent `received` so far gets: nothing while its
    // line is not whole; then the answer to send (empty for none), after
    // which the connection ends. A whole request to show shows the window.
    std::optional<QByteArray> answerTo(const QByteArray &received);

#ifdef _WIN32
    void take(QLocalSocket *request);

    QLocalServer server_;
#else
    void acceptRequests();
    // Reads what `fd` has sent into `received`, never past a request's
    // length, and answers once the request is whole. True when the
    // connection is done with: answered, refused or ended by the other side.
    bool serve(int fd, QByteArray &received);
    // Holds a connection whose request is not whole yet.
    void take(int fd, const QByteArray &received);

    int listening_ = -1;
    QSocketNotifier *notifier_ = nullptr;
    QString socketFile_; // removed on closing
#endif
    std::vector<QPointer<QObject>> requests_; // oldest first
    QPointer<QWidget> window_;
};

} // namespace orvessa::process
