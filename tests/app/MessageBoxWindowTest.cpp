// The message box over the window: its parent, its modality and its place,
// while the window is up and before it shows.

#include "WindowHarness.h"

#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

using namespace orvessa::app;

namespace {

enum class Asked { Message, Question };

// What was seen of the box while it was up.
struct SeenBox {
    bool shown = false;
    QWidget *parent = nullptr;
    QWindow *transientParent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::WindowType type = Qt::Widget;
    QPoint centre;
    int clicksThrough = 0;
};

QPoint Centre(const QRect &rect)
{
    return rect.topLeft() + QPoint(rect.width() / 2, rect.height() / 2);
}

// Offscreen the box stands where Qt puts it; a window manager (Wine's too)
// has its say and its frames, and the desktop tests read the place there.
bool PlacedByQtAlone()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// A click at the centre of `button`, sent to its window as the window system
// sends one: a window that a box blocks does not take it.
void ClickThroughWindow(QPushButton *button)
{
    QWindow *window = button->window()->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, button->mapTo(button->window(), button->rect().center()));
}

} // namespace

class MessageBoxWindowTest : public QObject {
    Q_OBJECT

private slots:
    void box_belongsToTheWindowWhileItIsUp_data()
    {
        QTest::addColumn<Asked>("asked");
        QTest::addColumn<bool>("windowUp");
        QTest::newRow("message over the window") << Asked::Message << true;
        QTest::newRow("question over the window") << Asked::Question << true;
        QTest::newRow("message at start-up") << Asked::Message << false;
        QTest::newRow("question at start-up") << Asked::Question << false;
    }

    void box_belongsToTheWindowWhileItIsUp()
    {
        QFETCH(Asked, asked);
        QFETCH(bool, windowUp);
        StartedWindow window;
        SetMessageSink({});
        if (windowUp) {
            QVERIFY(window.showExposed());
        }
        auto *refresh = window.child<QPushButton>("Button_Refresh");
        QSignalSpy refreshClicks(refresh, &QPushButton::clicked);

        SeenBox seen;
        QTimer reader;
        connect(&reader, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
                return;
            reader.stop();
            seen = {.shown = true,
                    .parent = box->parentWidget(),
                    .transientParent = box->windowHandle()->transientParent(),
                    .modality = box->windowModality(),
                    .type = box->windowHandle()->type(),
                    .centre = Centre(box->frameGeometry())};
            if (windowUp) {
                ClickThroughWindow(refresh);
                seen.clicksThrough = int(refreshClicks.count());
            }
            box->done(0);
        });
        reader.start(10);
        if (asked == Asked::Message)
            ShowMessage(QStringLiteral("请输入搜索关键词！"));
        else
            AskToConfirm(QStringLiteral("删除这条记录吗？"));

        QVERIFY(seen.shown);
        QVERIFY(seen.modality != Qt::NonModal);
        // A dialog, which every desktop gives a title bar: Qt's Wayland
        // platform draws none on a sheet, what Qt makes of a window-modal
        // QMessageBox for macOS.
        QCOMPARE(seen.type, Qt::Dialog);
        if (windowUp) {
            QCOMPARE(seen.parent, &window.form());
            QCOMPARE(seen.transientParent, window.form().windowHandle());
            QCOMPARE(seen.modality, Qt::WindowModal);
            const QPoint offset = seen.centre - Centre(window.form().frameGeometry());
            QVERIFY2(!PlacedByQtAlone() || offset.manhattanLength() <= 2,
                     qPrintable(QStringLiteral("%1 px off the window's centre").arg(offset.manhattanLength())));
            QCOMPARE(seen.clicksThrough, 0);
            // The same click, with the box gone, reaches the window.
            ClickThroughWindow(refresh);
            QCOMPARE(refreshClicks.count(), 1);
        } else {
            QCOMPARE(seen.parent, nullptr);
            QCOMPARE(seen.transientParent, nullptr);
            const QPoint offset = seen.centre - Centre(QGuiApplication::primaryScreen()->availableGeometry());
            QVERIFY2(!PlacedByQtAlone() || offset.manhattanLength() <= 2,
                     qPrintable(QStringLiteral("%1 px off the screen's centre").arg(offset.manhattanLength())));
        }
    }

    // What Qt's own title bar's maximise box asks, and what a compositor
    // asks: the fixed window keeps its size and place.
    void maximise_leavesTheWindowAsItWas()
    {
        StartedWindow window;
        QVERIFY(window.showExposed());
        const QRect before = window.form().geometry();
        window.form().windowHandle()->setWindowStates(Qt::WindowMaximized);
        QTest::qWait(50);
        QCOMPARE(window.form().windowState(), Qt::WindowNoState);
        QCOMPARE(window.form().windowHandle()->windowStates(), Qt::WindowNoState);
        QCOMPARE(window.form().geometry(), before);
    }
};

ORVESSA_WINDOW_TEST_MAIN(MessageBoxWindowTest)
#include "MessageBoxWindowTest.moc"
