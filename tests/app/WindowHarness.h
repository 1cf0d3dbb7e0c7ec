#pragma once
// Starting the main window on a test database in a working folder of the
// test's own, and reading what it shows.

#include "DBGrid.h"
#include "MessageBox.h"
#include "StatusBar.h"
#include "orvessa/app/Application.h"
#include "orvessa/app/Unit1.h"

#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// The fixture databases, embedded as resources of type "fixtures".
DatabaseSource FixtureSource(const QString &fixture, const QString &folder);

struct Message {
    QString text;
    orvessa::app::MessageKind kind;
};

// Collects the messages shown while it lives.
class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;
    QList<Message> messages;
    // What every question is answered: true for 确定.
    bool answer = true;
    QStringList texts() const;
};

// The rows of the small fixture, in its stored order.
enum SmallRow { HeGu, ZuSanLi, NeiGuan, BaiHui, GuanYuan, YinTang, SmallRows };

// The program's own edition, embedded in the test program as in the program.
struct EmbeddedEdition {};

// Form1 started on a fixture; deleted with the harness.
class StartedWindow {
public:
    // `folder` empty: a fresh temporary working folder.
    explicit StartedWindow(const QString &fixture = QStringLiteral("synth375"), QString folder = {});
    // In a fresh temporary working folder.
    explicit StartedWindow(EmbeddedEdition);
    ~StartedWindow();
    StartedWindow(const StartedWindow &) = delete;
    StartedWindow &operator=(const StartedWindow &) = delete;

    TForm1 &form() const { return *Form1; }
    // Shown and active, as a user meets it: only then does the keyboard
    // focus go where it is put.
    bool showActive() const;
    // Shown and drawn, whether or not it is active.
    bool showExposed() const;
    template <class T>
    T *child(const char *name) const
    {
        T *found = Form1->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no component %s", name);
        return found;
    }
    DBGrid *grid() const { return child<DBGrid>("DBGrid1"); }
    QString panel(int index) const { return child<StatusBar>("StatusBar1")->panelText(index); }
    QString workingPath() const { return folder + QStringLiteral("/_.dll"); }
    int currentRow() const { return Form1->ADOQuery1.currentRow(); }
    // The titles the list holds, in its order.
    QStringList listedTitles() const;
    // The mode chosen, the keyword typed and 搜索 clicked.
    void search(const QString &mode, const QString &typed) const;
    // A left click on the cell, scrolled into view first as a user would.
    void clickCell(int row, int column = 1) const;

    QTemporaryDir temporary;
    QString folder;
    MessageLog log;
};

inline const QString StartUpFailure = QStringLiteral("程序发生未知错误,请联系客服！");

// The bytes of a fixture database.
QByteArray FixtureBytes(const QString &fixture);

// A file made in `temporary` where a folder should be: no user, root
// included, can create anything in it.
QString FileWhereAFolderShouldBe(const QTemporaryDir &temporary);

// images/ beside the test program, where the window looks for the pictures
// as it does beside the program: emptied, or made; empty when it cannot be.
QString FreshPictureFolder();

// The object name of the control with the keyboard focus; empty for none.
QString FocusName();

// A key pressed on the control with the keyboard focus, and what it posted
// handled: an editor posts its edit on Enter once the key's handling is over.
void PressKey(int key, Qt::KeyboardModifiers modifiers = {});

// A Qt Test main that runs under the program's application object, so that
// the default error box is in place.
#define ORVESSA_WINDOW_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        Application application(argc, argv);                                                                           \
        Application::setTitle(QStringLiteral("Orvessa"));                                                              \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
