// Loaded into the real program with LD_PRELOAD by the desktop tests, to do
// what a user does where the test has no input of its own (weston headless
// has no seat): it asks the window to maximise as the maximise box of Qt's
// own title bar asks, and clicks 搜索 with no keyword, which shows a message
// over the window. A message of start-up, before the window, is reported
// and closed, and the probe stops there. Between the steps the test reads
// what the desktop holds: at each step the probe prints "step: NAME" and
// waits until the file NAME.done exists in the folder ORVESSA_PROBE_STEPS.
// ORVESSA_PROBE_MAXIMISE=skip leaves the maximise out.

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

void Report(const char *key, const QString &value)
{
    std::printf("%s: %s\n", key, value.toUtf8().constData());
    std::fflush(stdout);
}

QString Geometry(const QRect &rect)
{
    return QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
}

QWidget *MainWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1")))
            return window;
    return nullptr;
}

// Runs `next` once the test has done what step `name` waits for.
void Step(const QString &name, std::function<void()> next)
{
    Report("step", name);
    const QString done = QDir(qEnvironmentVariable("ORVESSA_PROBE_STEPS")).filePath(name + QStringLiteral(".done"));
    auto wait = std::make_shared<std::function<void()>>();
    *wait = [done, next, wait] {
        if (QFileInfo::exists(done))
            next();
        else
            QTimer::singleShot(50, qApp, *wait);
    };
    (*wait)();
}

QMessageBox *ShownBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    return box && box->windowHandle() && box->windowHandle()->isExposed() ? box : nullptr;
}

// Reports the box shown over `window` (null: none) and closes it, then the window.
void ReportBox(QMessageBox *box, QWidget *window)
{
    const bool overWindow = window && box->parentWidget() == window;
    Report("message", box->text());
    Report("message title", box->windowTitle());
    Report("message parent", overWindow ? QStringLiteral("main window") : QStringLiteral("none"));
    Step(QStringLiteral("message"), [box, window] {
        box->done(0);
        if (window)
            window->close();
    });
}

// Calls `found` with the message box once it shows.
void WhenBoxShows(std::function<void(QMessageBox *)> found)
{
    if (QMessageBox *box = ShownBox())
        QTimer::singleShot(500, box, [box, found] { found(box); });
    else
        QTimer::singleShot(50, qApp, [found] { WhenBoxShows(found); });
}

void ShowMessageOver(QWidget *window)
{
    WhenBoxShows([window](QMessageBox *box) { ReportBox(box, window); });
    // Queued: the click returns only once the box is answered.
    QTimer::singleShot(0, window, [window] {
        auto *search = window->findChild<QPushButton *>(QStringLiteral("Button_Search"));
        QTest::mouseClick(search, Qt::LeftButton);
    });
}

void AskToMaximise(QWidget *window)
{
    if (qEnvironmentVariable("ORVESSA_PROBE_MAXIMISE") == QLatin1String("skip")) {
        ShowMessageOver(window);
        return;
    }
    QWindow *handle = window->windowHandle();
    handle->setWindowStates(handle->windowStates() ^ Qt::WindowMaximized);
    // The compositor's answer, and the window's, come through the event loop.
    QTimer::singleShot(1500, window, [window, handle] {
        Report("state after maximise",
               handle->windowStates() == Qt::WindowNoState ? QStringLiteral("normal") : QStringLiteral("changed"));
        Report("size after maximise", QStringLiteral("%1x%2").arg(window->width()).arg(window->height()));
        Step(QStringLiteral("maximised"), [window] { ShowMessageOver(window); });
    });
}

// Runs `next` once `window` has the focus, or after `tries` looks 50 ms
// apart without it (a desktop with no seat gives none): the desktop's
// picture of it, the title bar's colour included, stays as it is from then.
void WhenActive(QWidget *window, int tries, std::function<void()> next)
{
    if (window->isActiveWindow() || tries == 0)
        next();
    else
        QTimer::singleShot(50, window, [window, tries, next] { WhenActive(window, tries - 1, next); });
}

void Probe()
{
    if (QMessageBox *box = ShownBox(); box && !MainWindow()) {
        QTimer::singleShot(500, box, [box] { ReportBox(box, nullptr); });
        return;
    }
    QWidget *window = MainWindow();
    if (!window || !window->windowHandle()->isExposed()) {
        QTimer::singleShot(50, qApp, Probe);
        return;
    }
    WhenActive(window, 60, [window] {
        QTimer::singleShot(500, window, [window] {
            Report("window title", window->windowTitle());
            Report("window id", QString::number(window->winId()));
            Report("window active", window->isActiveWindow() ? QStringLiteral("yes") : QStringLiteral("no"));
            Report("frame", Geometry(window->frameGeometry()));
            Step(QStringLiteral("shown"), [window] { AskToMaximise(window); });
        });
    });
}

void StartProbe()
{
    QMetaObject::invokeMethod(qApp, Probe, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
