#pragma once
// One window per user. The copy that holds the working file listens on a
// local socket beside it, in the user's private runtime folder; a copy started
// while it runs asks it to bring its window forward and ends without showing
// anything.

#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// The socket of the copy running on the working folder `folder`.
QString RunningCopySocketPath(const QString &folder);

// Asks the copy running on `folder` to raise and activate its window, trying
// for up to `waitMs` (that copy may still be starting). True once it answers.
bool AskRunningCopyToShow(const QString &folder, int waitMs = 2000);

class RunningCopyListener : public QObject {
public:
    RunningCopyListener();
    // Listens on the folder's socket; each request raises and activates
    // `window`. Only the copy that holds the working file listens, so a socket
    // file found there was left by a copy that has ended. False when the
    // socket cannot be made (a path too long for a socket, say): the program
    // runs on, and later copies find no one to ask.
    bool listen(const QString &folder, QWidget *window);
    // Stops listening and removes the socket file; before the working file is
    // let go, so that the next copy to hold it finds the socket free.
    void close();

private:
    void answer(QLocalSocket *request);

    QLocalServer server_;
    QPointer<QWidget> window_;
};
