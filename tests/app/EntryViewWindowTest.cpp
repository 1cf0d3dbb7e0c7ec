// The entry view in the window: a click on a data cell shows the row's
// deciphered text and its picture; Copy puts the memo's text on the clipboard.

#include "PicturePane.h"
#include "ProcessMemory.h"
#include "TestPictures.h"
#include "Typing.h"
#include "WindowHarness.h"

#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScopeGuard>

#include <functional>

using namespace orvessa::app;

namespace {

// The plain 内容2 of each entry of the small fixture, read from its source.
QStringList SmallContents()
{
    QFile source(QStringLiteral(ORVESSA_SMALL_SOURCE));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read the small fixture's source");
    QStringList contents;
    const QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(1))
        contents.append(line.split(u'\t').value(3));
    return contents;
}

QString Shown(QString plain)
{
    return plain.remove(QStringLiteral("<br>"));
}

const QString ClipboardBefore = QStringLiteral("已在剪切板上的文字");

// How long an event waits in the queue and is handled, from being posted to
// the end of `handle`.
qint64 HandlingMs(const std::function<void()> &handle)
{
    QElapsedTimer clock;
    clock.start();
    qint64 handled = -1;
    QMetaObject::invokeMethod(
        qApp, [&] { handle(), handled = clock.elapsed(); }, Qt::QueuedConnection);
    for (QDeadlineTimer deadline(10000); handled < 0 && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return handled < 0 ? clock.elapsed() : handled;
}

} // namespace

class EntryViewWindowTest : public QObject {
    Q_OBJECT

    QString images_;
    QStringList contents_;

    QString image(const QString &name) const { return images_ + u'/' + name; }

    static QPlainTextEdit *memo(StartedWindow &window) { return window.child<QPlainTextEdit>("Memo_Info"); }
    static PicturePane *pane(StartedWindow &window) { return window.child<PicturePane>("WebBrowser1"); }

private slots:
    void initTestCase()
    {
        // Pictures lie in images/ beside the executable, as they do beside the program.
        images_ = FreshPictureFolder();
        QVERIFY(!images_.isEmpty());
        WritePicture(image("LI4.jpg"), {300, 200}, Qt::red);
        WritePicture(image("ST36.jpg"), {200, 300}, Qt::green);
        WritePicture(image("PC6.jpg"), {940, 578}, Qt::blue);
        WriteAnimatedGif(image("CV4.gif"));
        contents_ = SmallContents();
        QCOMPARE(contents_.size(), 6);
        QVERIFY(contents_[NeiGuan].contains("<BR>"));
    }

    void init() { QGuiApplication::clipboard()->setText(ClipboardBefore); }

    void cellClick_everyColumnOfARow_showsTheSameTextAndPicture()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        for (int column : {1, 3, 4}) {
            for (SmallRow row : {HeGu, ZuSanLi}) {
                window.clickCell(row, column);
                QCOMPARE(window.currentRow(), int(row));
                QCOMPARE(memo(window)->toPlainText(), Shown(contents_[row]));
                QCOMPARE(pane(window)->location(), image(row == HeGu ? "LI4.jpg" : "ST36.jpg"));
            }
        }
    }

    // The shipped edition as another writer left it after one edit (its row
    // moved, tests/data/jackcess/README.md): listed whole, the edited entry
    // shown with its text.
    void editionEditedByAnotherWriter_listsEveryEntry_andShowsTheEditedOne()
    {
        StartedWindow window(QStringLiteral("edition-after-one-edit"));
        QVERIFY(window.showActive());
        QVERIFY(window.log.messages.isEmpty());
        QCOMPARE(window.panel(0), QStringLiteral("共375条信息"));
        constexpr int ShaoHai = 99;
        QCOMPARE(window.grid()->model()->index(ShaoHai, 1).data().toString(), QStringLiteral("3TH iǎhoàhS 海少"));
        window.clickCell(ShaoHai);
        QVERIFY2(
            memo(window)->toPlainText().startsWith(QStringLiteral("【穴名】少海（HT3）\n【经属】手少阴心经；合穴")),
            qPrintable(memo(window)->toPlainText().left(80)));
    }

    void titleOrIndicatorClick_showsNothing()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        window.clickCell(HeGu);
        DBGrid *grid = window.grid();
        QHeaderView *titles = grid->horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          {titles->sectionViewportPosition(1) + 5, titles->height() / 2});
        QHeaderView *indicator = grid->verticalHeader();
        QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {},
                          {indicator->width() / 2, indicator->sectionViewportPosition(ZuSanLi) + 3});
        QCOMPARE(memo(window)->toPlainText(), Shown(contents_[HeGu]));
        QCOMPARE(pane(window)->location(), image("LI4.jpg"));
    }

    void entryWithoutPictureFile_keepsTheEarlierPicture()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        window.clickCell(GuanYuan);
        QVERIFY(pane(window)->isAnimated());
        window.clickCell(YinTang); // missing.gif: no such file
        QCOMPARE(memo(window)->toPlainText(), Shown(contents_[YinTang]));
        QCOMPARE(pane(window)->location(), image("CV4.gif"));
        QVERIFY(pane(window)->isAnimated());
    }

    void emptyPictureName_doesNotNavigate()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        window.clickCell(BaiHui); // the path is images/ itself, a folder
        QCOMPARE(memo(window)->toPlainText(), Shown(contents_[BaiHui]));
        QVERIFY(pane(window)->location().isEmpty());
        window.clickCell(NeiGuan);
        window.clickCell(BaiHui, 4);
        QCOMPARE(pane(window)->location(), image("PC6.jpg"));
    }

    // A picture that would decode past the bounds counts as none: the pane
    // keeps what it showed, clicks and keys are handled at once, memory stays
    // near the window's ordinary size, and nothing of it stays once the entry
    // is left.
    void hugeAnimatedPicture_isNotShown_andTheWindowStaysResponsive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("frames of 25 megapixels") << OnePixelFramesGif({5000, 5000}, 2, 0);
        QTest::newRow("550,000 frames of one pixel") << OnePixelFramesGif({1, 1}, 550'000, -1);
    }

    void hugeAnimatedPicture_isNotShown_andTheWindowStaysResponsive()
    {
        QFETCH(QByteArray, bytes);
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        window.clickCell(HeGu);
        const QString huge = image("missing.gif");
        WriteFile(huge, bytes);
        const auto removeHuge = qScopeGuard([&] { QFile::remove(huge); });
        QTest::qWait(100);
        const qint64 ordinaryKb = ProcessMemoryKb("VmRSS:");
        QFile peak(QStringLiteral("/proc/self/clear_refs"));
        QVERIFY(peak.open(QIODevice::WriteOnly) && peak.write("5") == 1); // the peak starts again from here
        peak.close();

        const qint64 first = HandlingMs([&] { window.clickCell(YinTang); });
        qInfo("%lld ms for the first click on the picture", first);
        QCOMPARE(pane(window)->location(), image("LI4.jpg"));
        QVERIFY(!pane(window)->isAnimated());
        QTest::qWait(300);
        for (int round = 0; round < 3; ++round) {
            const qint64 click = HandlingMs([&] { window.clickCell(round % 2 ? YinTang : ZuSanLi); });
            QVERIFY2(click < 100, qPrintable(QString::number(click) + " ms for a click"));
            QTest::qWait(100);
            const qint64 key = HandlingMs([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); });
            QVERIFY2(key < 100, qPrintable(QString::number(key) + " ms for a key"));
            QTest::qWait(100);
        }
        const qint64 grownKb = ProcessMemoryKb("VmHWM:") - ordinaryKb;
        QVERIFY2(grownKb < 100 * 1024, qPrintable(QString::number(grownKb) + " kB more than ordinary"));
        if (FreedMemoryKeptAside)
            return;
        window.clickCell(ZuSanLi);
        const qint64 leftKb = ProcessMemoryKb("VmRSS:") - ordinaryKb;
        QVERIFY2(leftKb < 20 * 1024, qPrintable(QString::number(leftKb) + " kB left after leaving the entry"));
    }

    // An animation within the bounds is shown whole, and the memory of its
    // thousand frames goes back once its entry is left.
    void largeAnimation_isShown_andItsMemoryGoesWhenTheEntryIsLeft()
    {
        if (FreedMemoryKeptAside)
            QSKIP("freed memory is kept aside by AddressSanitizer");
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        window.clickCell(HeGu);
        const QString large = image("missing.gif");
        WriteFile(large, OnePixelFramesGif({90, 90}, 1000, 5)); // 32 MB decoded
        const auto removeLarge = qScopeGuard([&] { QFile::remove(large); });
        QTest::qWait(100);
        const qint64 ordinaryKb = ProcessMemoryKb("VmRSS:");

        window.clickCell(YinTang);
        QCOMPARE(pane(window)->location(), large);
        QVERIFY(pane(window)->isAnimated());
        const qint64 heldKb = ProcessMemoryKb("VmRSS:") - ordinaryKb;
        QVERIFY2(heldKb > 16 * 1024, qPrintable(QString::number(heldKb) + " kB held while it is shown"));
        window.clickCell(ZuSanLi);
        QCOMPARE(pane(window)->location(), image("ST36.jpg"));
        const qint64 leftKb = ProcessMemoryKb("VmRSS:") - ordinaryKb;
        QVERIFY2(leftKb < 8 * 1024, qPrintable(QString::number(leftKb) + " kB left after leaving the entry"));
    }

    void lowerCaseBrJoins_upperCaseBrStays()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        window.clickCell(NeiGuan);
        const QString text = memo(window)->toPlainText();
        QVERIFY(!text.contains("<br>"));
        QCOMPARE(text.count("<BR>"), 1);
        QVERIFY(text.startsWith(QStringLiteral("【穴名】内关（PC6）<BR>【经属】")));
        QVERIFY(text.contains(QStringLiteral("（通阴维脉）【定位】")));
    }

    void contentThatFailsToDecipher_emptiesTheMemo_thenCopyAsksForAnEntry()
    {
        StartedWindow window(QStringLiteral("badcontent"));
        QVERIFY(window.showActive());
        for (int row : {0, 2, 3}) { // not hexadecimal, empty, blanks between the pairs
            memo(window)->setPlainText(QStringLiteral("之前的文字"));
            window.clickCell(row);
            QCOMPARE(memo(window)->toPlainText(), QString());
            window.form().findChild<QPushButton *>("Button_Copy")->click();
            QCOMPARE(window.log.texts().last(), QStringLiteral("请选择一条信息再复制！"));
            QCOMPARE(QGuiApplication::clipboard()->text(), ClipboardBefore);
        }
    }

    void afterAClick_focusInThePane_hourglassWhileItMoves_cursorRestored()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        window.grid()->setFocus();

        Qt::CursorShape cursorAtFocus = Qt::ArrowCursor;
        struct FocusWatch : QObject {
            Qt::CursorShape *shape;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::FocusIn && QGuiApplication::overrideCursor())
                    *shape = QGuiApplication::overrideCursor()->shape();
                return false;
            }
        } watch;
        watch.shape = &cursorAtFocus;
        pane(window)->installEventFilter(&watch);

        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
        window.clickCell(HeGu);
        QCOMPARE(QApplication::focusWidget(), pane(window));
        QCOMPARE(cursorAtFocus, Qt::WaitCursor);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        QGuiApplication::restoreOverrideCursor();
        QVERIFY(!QGuiApplication::overrideCursor());

        // Keys now go to the pane: the list's current row stays.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(window.currentRow(), int(HeGu));
    }

    void movingTheRowWithoutAClick_leavesTheView()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        window.clickCell(HeGu);
        window.grid()->setFocus();
        QTest::keyClick(window.grid(), Qt::Key_Down);
        QCOMPARE(window.currentRow(), int(ZuSanLi));
        QCOMPARE(memo(window)->toPlainText(), Shown(contents_[HeGu]));
        QCOMPARE(pane(window)->location(), image("LI4.jpg"));
    }

    void copy_putsTheMemosExactText_typedChangesIncluded_andLeavesItSelected()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        window.clickCell(HeGu);
        QPlainTextEdit *text = memo(window);
        text->setFocus();
        text->moveCursor(QTextCursor::End);
        CommitText(text, QStringLiteral("补充"));
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, QStringLiteral("a"));
        CommitText(text, QStringLiteral("\u00a0b\u3000c"));
        const QString expected = Shown(contents_[HeGu]) + QStringLiteral("补充\na\u00a0b\u3000c");

        window.form().findChild<QPushButton *>("Button_Copy")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QCOMPARE(window.log.texts(), QStringList{QStringLiteral("该信息已经拷贝到剪切板.")});
        QCOMPARE(text->textCursor().selectionStart(), 0);
        QCOMPARE(text->textCursor().selectionEnd(), expected.size());
    }

    void copy_beforeAnyClick_asksForAnEntry_clipboardUntouched()
    {
        StartedWindow window(QStringLiteral("small"));
        window.form().findChild<QPushButton *>("Button_Copy")->click();
        QCOMPARE(window.log.texts(), QStringList{QStringLiteral("请选择一条信息再复制！")});
        QCOMPARE(QGuiApplication::clipboard()->text(), ClipboardBefore);
    }
};

ORVESSA_WINDOW_TEST_MAIN(EntryViewWindowTest)
#include "EntryViewWindowTest.moc"
