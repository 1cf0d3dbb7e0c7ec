#pragma once
// One window per user. The copy that holds the working file listens on a
// local socket beside it, in the user's private runtime folder; a copy started
// while it runs asks it to bring its window forward and ends without showing
// anything. Where the folder cannot hold the socket, the copy listens on an
// abstract socket named from the user and the folder instead, and both ends
// check that the other is the same user.

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QLocalSocket;
class QSocketNotifier;

namespace orvessa::app {

// The socket of the copy running on the working folder `folder`.
QString RunningCopySocketPath(const QString &folder);

// Asks the copy running on `folder` to raise and activate its window, trying
// for up to `waitMs` (that copy may still be starting). True once it answers.
bool AskRunningCopyToShow(const QString &folder, int waitMs = 2000);

class RunningCopyListener : public QObject {
public:
    RunningCopyListener();
    ~RunningCopyListener() override;
    // Listens on the folder's socket; each request raises and activates
    // `window`. Only the copy that holds the working file listens, so a socket
    // file found there was left by a copy that has ended. False when no
    // socket can be made, neither in the folder nor in the abstract
    // namespace: the program runs on, and later copies find no one to ask.
    bool listen(const QString &folder, QWidget *window);
    // Stops listening and removes the socket file; before the working file is
    // let go, so that the next copy to hold it finds the socket free.
    void close();

private:
    void take(QLocalSocket *request);
    void answer(QLocalSocket *request);

#ifdef _WIN32
    QLocalServer server_;
#else
    void acceptRequests();

    int listening_ = -1;
    QSocketNotifier *notifier_ = nullptr;
#endif
    // Each request with what it has sent so far, until its line is whole.
    struct HeldRequest {
        QPointer<QLocalSocket> socket;
        QByteArray received;
    };
    std::vector<HeldRequest> requests_; // oldest first
    QString socketFile_;                // removed on closing; empty for none
    QPointer<QWidget> window_;
};

} // namespace orvessa::app
