#pragma once
// Text a user types that keys alone cannot give (Chinese characters, special
// blanks) arrives as an input method's commit.

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QWidget>

inline void CommitText(QWidget *widget, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(widget, &commit);
}
