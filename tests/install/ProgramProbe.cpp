// Loaded into the real, installed program with LD_PRELOAD by the install
// tests, which so check the very files a user gets, with no test hook in the
// program. Once the program's event loop runs, it reports on stdout, one
// "key: value" line each, what the window shows; clicks the first entry and
// reports where the shown picture came from; and closes the window as the
// user would. Settings, read by the probe only:
//   ORVESSA_PROBE_SCREENSHOT=FILE   save the window, as it shows the entry, to FILE
//   ORVESSA_PROBE_CLOSE_WHEN=FILE   keep the window open until FILE exists

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

void Report(const char *key, const QString &value)
{
    std::printf("%s: %s\n", key, value.toUtf8().constData());
    std::fflush(stdout);
}

QWidget *MainWindow()
{
    // The one window that holds the entry list.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1")))
            return window;
    return nullptr;
}

void CloseWhenAsked(QWidget *window)
{
    const QString signal = qEnvironmentVariable("ORVESSA_PROBE_CLOSE_WHEN");
    if (signal.isEmpty() || QFileInfo::exists(signal)) {
        window->close();
        return;
    }
    QTimer::singleShot(100, window, [window] { CloseWhenAsked(window); });
}

void ClickFirstEntry(QWidget *window)
{
    auto *grid = window->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
    if (!grid || grid->model()->rowCount() == 0) {
        Report("error", QStringLiteral("no entry to click"));
        return;
    }
    const QModelIndex title = grid->model()->index(0, 1);
    grid->scrollTo(title);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(title).center());
    Report("entry", title.data().toString());
    if (QWidget *pane = window->findChild<QWidget *>(QStringLiteral("WebBrowser1")))
        Report("picture", pane->property("location").toString());
}

void Probe()
{
    // A message box before the window (a failed start) is reported and
    // confirmed, so that the run ends instead of waiting for a user.
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        Report("message", box->text());
        box->accept();
    }
    QWidget *window = MainWindow();
    if (!window) {
        QTimer::singleShot(50, qApp, Probe);
        return;
    }
    Report("window title", window->windowTitle());
    Report("window id", QString::number(window->winId()));
    Report("desktop file name", QGuiApplication::desktopFileName());
    // The status bar's panels are its labels, panel 0 first.
    if (QWidget *statusBar = window->findChild<QWidget *>(QStringLiteral("StatusBar1")))
        if (QLabel *panel0 = statusBar->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            Report("panel 0", panel0->text());
    ClickFirstEntry(window);
    const QString screenshot = qEnvironmentVariable("ORVESSA_PROBE_SCREENSHOT");
    if (!screenshot.isEmpty())
        Report("screenshot", window->grab().save(screenshot) ? screenshot : QStringLiteral("not saved"));
    CloseWhenAsked(window);
}

void StartProbe()
{
    // Queued, so that it runs once the program's event loop takes events.
    QMetaObject::invokeMethod(qApp, Probe, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
