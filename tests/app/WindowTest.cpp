// The main window at work: start-up on the test databases, the entry list and
// its layout, the wheel, the failures of start-up, the working file and close.

#include "WindowHarness.h"
#include "orvessa/app/ScreenScale.h"
#include "res.h"

#include <QHeaderView>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QResource>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

using namespace orvessa::app;
using namespace orvessa::process;

namespace {

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ino_t Inode(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

void Wheel(QWidget *target, int delta, Qt::ScrollPhase phase = Qt::NoScrollPhase, bool vertical = true)
{
    const QPointF at(10, 10);
    const QPoint angle = vertical ? QPoint(0, delta) : QPoint(delta, 0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, phase, false);
    QApplication::sendEvent(target, &event);
}

void FocusInShownWindow(StartedWindow &window, QWidget *control)
{
    QVERIFY(window.showActive());
    control->setFocus();
    QCOMPARE(QApplication::focusWidget(), control);
}

// Notes the first widget a wheel event reaches.
class WheelWatch : public QObject {
public:
    WheelWatch(QWidget *watched, QWidget **reached)
        : reached_(reached)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel && !*reached_)
            *reached_ = static_cast<QWidget *>(watched);
        return false;
    }

private:
    QWidget **reached_;
};

// The second copy's lines as it prints them, on Windows with "\r\n".
constexpr QIODevice::OpenMode SecondCopyOutput = QIODevice::ReadWrite | QIODevice::Text;

// The titles of a database in its stored order, as mdbtools reads them.
QStringList TitlesByMdbtools(const QString &database)
{
    QProcess exporter;
    exporter.start(QStringLiteral("mdb-export"),
                   {QStringLiteral("-H"), QStringLiteral("-Q"), QStringLiteral("-d"), QStringLiteral("\x1f"),
                    QStringLiteral("-R"), QStringLiteral("\x1e"), database, QStringLiteral("data")});
    if (!exporter.waitForFinished() || exporter.exitCode() != 0)
        return {};
    QStringList titles;
    for (const QString &row : QString::fromUtf8(exporter.readAllStandardOutput()).split(u'\x1e', Qt::SkipEmptyParts))
        titles.append(row.section(u'\x1f', 1, 1));
    return titles;
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void title_isProductBlankVersion_andStaysWhenTheVersionIsEdited()
    {
        StartedWindow window;
        QCOMPARE(window.form().windowTitle(), QStringLiteral("Orvessa 1.2.20130120"));
        window.child<QLineEdit>("Edit_SoftVer")->setText(QStringLiteral("9.9"));
        QCOMPARE(window.form().windowTitle(), QStringLiteral("Orvessa 1.2.20130120"));
        QCOMPARE(ProductTitle, QStringLiteral("Orvessa"));
    }

    void startup_375Entries_listsTitlesInStoredOrderWithFirstRowCurrent()
    {
        StartedWindow window;
        QVERIFY(window.log.messages.isEmpty());
        QCOMPARE(window.panel(0), QStringLiteral("共375条信息"));
        QAbstractItemModel *model = window.grid()->model();
        QCOMPARE(model->rowCount(), 375);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("标题"));
        for (int row = 0; row < model->rowCount(); ++row)
            QCOMPARE(model->index(row, 0).data().toInt(), row + 1);
        if (QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty())
            QSKIP("mdbtools is not installed");
        const QStringList expected = TitlesByMdbtools(window.workingPath());
        QCOMPARE(expected.size(), 375);
        for (int row = 0; row < 375; ++row)
            QCOMPARE(model->index(row, 1).data().toString(), expected[row]);
        QCOMPARE(window.currentRow(), 0);
        QCOMPARE(window.grid()->currentIndex().row(), 0);
    }

    void startup_emptyTable_listsNothingAndCountsZero()
    {
        StartedWindow window(QStringLiteral("empty"));
        QVERIFY(window.log.messages.isEmpty());
        QCOMPARE(window.panel(0), QStringLiteral("共0条信息"));
        QCOMPARE(window.grid()->model()->rowCount(), 0);
        QCOMPARE(window.grid()->model()->columnCount(), 5);
    }

    void startup_nullValues_showAsEmptyCells()
    {
        StartedWindow window(QStringLiteral("nulls"));
        QVERIFY(window.log.messages.isEmpty());
        QCOMPARE(window.panel(0), QStringLiteral("共5条信息"));
        const QAbstractItemModel *model = window.grid()->model();
        QCOMPARE(model->index(0, 1).data().toString(), QString());
        QCOMPARE(model->index(0, 0).data().toInt(), 1);
    }

    void startup_embeddedEdition_isStoredUncompressedAndOpens()
    {
        const QResource edition(QStringLiteral(":/MDB/_"));
        QVERIFY(edition.isValid());
        QCOMPARE(edition.compressionAlgorithm(), QResource::NoCompression);
        StartedWindow window{EmbeddedEdition()};
        QVERIFY(window.log.messages.isEmpty());
        QCOMPARE(window.panel(0), QStringLiteral("共375条信息"));
    }

    void layout_hidesNumberAndShortText_titleIs300Wide_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("after start") << QString();
        QTest::newRow("refresh after the user resized columns") << QStringLiteral("resize");
        QTest::newRow("refresh after the user scrolled sideways") << QStringLiteral("scroll");
        QTest::newRow("refresh after columns were shown again") << QStringLiteral("show");
    }
    void layout_hidesNumberAndShortText_titleIs300Wide()
    {
        QFETCH(QString, before);
        StartedWindow window;
        DBGrid *grid = window.grid();
        window.form().show();
        const int defaultWidth = grid->horizontalHeader()->defaultSectionSize();
        if (!before.isEmpty()) {
            grid->horizontalHeader()->resizeSection(1, 40);
            grid->horizontalHeader()->resizeSection(3, 250);
            grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
            if (before == QStringLiteral("show"))
                grid->setColumnHidden(0, false);
            QTest::mouseClick(window.child<QPushButton>("Button_Refresh"), Qt::LeftButton);
        }
        QVERIFY(grid->isColumnHidden(0));
        QVERIFY(grid->isColumnHidden(2));
        QVERIFY(!grid->isColumnHidden(1));
        QVERIFY(!grid->isColumnHidden(3));
        QVERIFY(!grid->isColumnHidden(4));
        QCOMPARE(grid->columnWidth(1), 300);
        QCOMPARE(grid->columnWidth(3), defaultWidth);
        QCOMPARE(grid->horizontalScrollBar()->value(), 0);
        QCOMPARE(window.panel(0), QStringLiteral("共375条信息"));
        QCOMPARE(window.currentRow(), 0);
    }

    void grid_followsTheQueryCurrentRowBothWays()
    {
        StartedWindow window;
        DBGrid *grid = window.grid();
        QVERIFY(window.showExposed());
        window.clickCell(5);
        QCOMPARE(window.currentRow(), 5);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(window.currentRow(), 6);
        window.form().ADOQuery1.moveBy(1);
        QCOMPARE(grid->currentIndex().row(), 7);
        QVERIFY(grid->selectionModel()->isRowSelected(7, {}));
        QCOMPARE(grid->model()->headerData(7, Qt::Vertical).toString(), QStringLiteral("▶"));
        QCOMPARE(grid->model()->headerData(6, Qt::Vertical).toString(), QString());
    }

    // The indicator column is as wide wherever the mark stands, and wide
    // enough for the mark, even far from the list's first and last rows.
    void grid_indicatorColumn_keepsOneWidthWhereverTheMarkStands()
    {
        StartedWindow window;
        DBGrid *grid = window.grid();
        QVERIFY(window.showExposed());
        QHeaderView *indicator = grid->verticalHeader();
        const int width = indicator->width();
        const QFontMetrics metrics(indicator->font());
        QVERIFY2(width > metrics.horizontalAdvance(QStringLiteral("▶")), qPrintable(QString::number(width)));
        for (const int row : {187, 374, 0}) {
            window.form().ADOQuery1.moveBy(row - window.currentRow());
            QCOMPARE(window.currentRow(), row);
            QCoreApplication::processEvents();
            QCOMPARE(indicator->width(), width);
            QCOMPARE(indicator->sizeHint().width(), width);
        }
    }

    // Each header measures a text once, but measures again after a change
    // that a section's size follows. (Qt's own size hint of the titles'
    // header, which it keeps apart, is left out.)
    void grid_headerSizes_followTheHeadersFontStyleAndState_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("larger font") << QStringLiteral("font");
        QTest::newRow("padded sections in a style sheet") << QStringLiteral("style");
        QTest::newRow("disabled, padded while disabled") << QStringLiteral("disabled");
    }
    void grid_headerSizes_followTheHeadersFontStyleAndState()
    {
        QFETCH(QString, change);
        StartedWindow window;
        DBGrid *grid = window.grid();
        QVERIFY(window.showExposed());
        QHeaderView *titles = grid->horizontalHeader();
        QHeaderView *indicator = grid->verticalHeader();
        if (change == QStringLiteral("disabled"))
            grid->setStyleSheet(QStringLiteral("QHeaderView::section:disabled { padding: 30px; }"));
        const int titleWidth = titles->sectionSizeHint(1);
        const int indicatorWidth = indicator->sizeHint().width();
        QVERIFY(titleWidth > 0 && indicatorWidth > 0);
        // A new result with the same titles leaves the sizes alone.
        window.form().Button_RefreshClick();
        QCOMPARE(titles->sectionSizeHint(1), titleWidth);
        QCOMPARE(indicator->sizeHint().width(), indicatorWidth);

        if (change == QStringLiteral("font")) {
            for (QHeaderView *header : {titles, indicator}) {
                QFont larger = header->font();
                larger.setPixelSize(3 * QFontInfo(larger).pixelSize());
                header->setFont(larger);
            }
        } else if (change == QStringLiteral("style")) {
            grid->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 30px; }"));
        } else {
            grid->setEnabled(false);
        }
        QVERIFY2(titles->sectionSizeHint(1) > titleWidth, qPrintable(QString::number(titles->sectionSizeHint(1))));
        QVERIFY2(indicator->sizeHint().width() > indicatorWidth,
                 qPrintable(QString::number(indicator->sizeHint().width())));
    }

    void grid_inPlaceEdit_changesTheWorkingCopyOnly()
    {
        QString original;
        QByteArray fileBefore;
        {
            StartedWindow window;
            DBGrid *grid = window.grid();
            const QModelIndex title = grid->model()->index(2, 1);
            original = title.data().toString();
            fileBefore = Read(window.workingPath());
            // What the grid's editor posts when the user confirms it.
            QVERIFY(grid->model()->flags(title) & Qt::ItemIsEditable);
            QVERIFY(grid->model()->setData(title, QStringLiteral("改过的标题")));
            QCOMPARE(title.data().toString(), QStringLiteral("改过的标题"));
            QCOMPARE(window.form().ADOQuery1.value(2, 1).value_or(""), std::string("改过的标题"));
            QCOMPARE(Read(window.workingPath()), fileBefore);
        }
        StartedWindow next;
        QCOMPARE(next.grid()->model()->index(2, 1).data().toString(), original);
    }

    void wheel_movesOneRowPerEvent_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("to");
        QTest::newRow("-120: toward the user, next row") << 10 << -120 << 11;
        QTest::newRow("120: away from the user, previous row") << 10 << 120 << 9;
        QTest::newRow("0: previous row") << 10 << 0 << 9;
        QTest::newRow("240: one row only") << 10 << 240 << 9;
        QTest::newRow("-240: one row only") << 10 << -240 << 11;
        QTest::newRow("-30: a small step is a whole row") << 10 << -30 << 11;
        QTest::newRow("first row, away: stays") << 0 << 120 << 0;
        QTest::newRow("last row, toward: stays, no row added") << 374 << -120 << 374;
    }
    void wheel_movesOneRowPerEvent()
    {
        QFETCH(int, from);
        QFETCH(int, delta);
        QFETCH(int, to);
        StartedWindow window;
        DBGrid *grid = window.grid();
        FocusInShownWindow(window, grid);
        // Every part of the grid's window: the cells, the grid and its own scroll bars.
        for (QWidget *target :
             {static_cast<QWidget *>(grid->viewport()), static_cast<QWidget *>(grid),
              static_cast<QWidget *>(grid->verticalScrollBar()), static_cast<QWidget *>(grid->horizontalScrollBar())}) {
            window.form().ADOQuery1.setCurrentRow(from);
            Wheel(target, delta);
            QCOMPARE(window.currentRow(), to);
            QCOMPARE(grid->currentIndex().row(), to);
        }
        QCOMPARE(grid->model()->rowCount(), 375);
    }

    // The wheel reaches the list only while the list has the keyboard focus;
    // otherwise it turns for the control that has it.
    void wheel_overTheListWithTheFocusElsewhere_movesNoRow_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("the keyword edit") << QStringLiteral("searchkeyword");
        QTest::newRow("the picture pane") << QStringLiteral("WebBrowser1");
        QTest::newRow("the search mode") << QStringLiteral("ComboBox1");
    }
    void wheel_overTheListWithTheFocusElsewhere_movesNoRow()
    {
        QFETCH(QString, focus);
        StartedWindow window;
        auto *control = window.child<QWidget>(qPrintable(focus));
        FocusInShownWindow(window, control);
        window.form().ADOQuery1.setCurrentRow(10);
        QWidget *reached = nullptr;
        WheelWatch watch(control, &reached);
        Wheel(window.grid()->viewport(), -120);
        QCOMPARE(window.currentRow(), 10);
        QCOMPARE(reached, control);
    }

    void wheel_sidewaysTiltAndGestureBounds_moveNoRow()
    {
        StartedWindow window;
        FocusInShownWindow(window, window.grid());
        window.form().ADOQuery1.setCurrentRow(10);
        Wheel(window.grid()->viewport(), -120, Qt::NoScrollPhase, false);
        Wheel(window.grid()->viewport(), 0, Qt::ScrollBegin);
        Wheel(window.grid()->viewport(), 0, Qt::ScrollEnd);
        QCOMPARE(window.currentRow(), 10);
    }

    void startup_unwritableFolder_showsTheMessageOnce_leavesNoData_noWheelHook()
    {
        QTemporaryDir temporary;
        StartedWindow window(QStringLiteral("synth375"), FileWhereAFolderShouldBe(temporary));
        QCOMPARE(window.log.texts(), QStringList{StartUpFailure});
        QCOMPARE(window.log.messages.front().kind, MessageKind::Information);
        QCOMPARE(window.form().windowTitle(), QStringLiteral("Orvessa 1.2.20130120"));
        QCOMPARE(window.form().ADOConnection1.connectionString(), std::string());
        QVERIFY(!window.form().ADOQuery1.isOpen());
        QCOMPARE(window.grid()->model()->rowCount(), 0);
        QCOMPARE(window.panel(0), QString());

        // Given data afterwards, the grid keeps its own wheel handling.
        ExtractResourceToFile(QStringLiteral("synth375.mdb"), QStringLiteral("fixtures"),
                              temporary.filePath(QStringLiteral("elsewhere.mdb")));
        window.form().ADOConnection1.setConnectionString(
            WorkingConnectionString(temporary.filePath(QStringLiteral("elsewhere.mdb"))).toStdString());
        window.form().Button_RefreshClick();
        QCOMPARE(window.grid()->model()->rowCount(), 375);
        Wheel(window.grid()->viewport(), -120);
        QCOMPARE(window.currentRow(), 0);
        window.form().ADOConnection1.close();
    }

    void startup_directoryAtWorkingPath_failsAndTheDirectoryStays()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("_.dll/kept")));
        StartedWindow window(QStringLiteral("synth375"), folder.path());
        QCOMPARE(window.log.texts(), QStringList{StartUpFailure});
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("_.dll/kept"))).isDir());
        QCOMPARE(window.panel(0), QString());
        window.form().close();
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("_.dll/kept"))).isDir());
    }

    void startup_staleFile_isReplacedWithTheShippedBytes()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("_.dll"));
        QByteArray stale = FixtureBytes(QStringLiteral("small"));
        stale.append(QByteArray(4096, '\0'));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stale);
        file.close();
        StartedWindow window(QStringLiteral("synth375"), folder.path());
        QVERIFY(window.log.messages.isEmpty());
        QCOMPARE(Read(path), FixtureBytes(QStringLiteral("synth375")));
        QCOMPARE(window.panel(0), QStringLiteral("共375条信息"));
    }

    void startup_linkAtWorkingPath_isRemovedAndItsTargetKept()
    {
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("precious"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not to be touched");
        file.close();
        QVERIFY(QFile::link(target, folder.filePath(QStringLiteral("_.dll"))));
        StartedWindow window(QStringLiteral("synth375"), folder.path());
        QVERIFY(window.log.messages.isEmpty());
        QVERIFY(!QFileInfo(window.workingPath()).isSymLink());
        QCOMPARE(Read(target), QByteArray("not to be touched"));
        QCOMPARE(window.panel(0), QStringLiteral("共375条信息"));
    }

    // A runtime folder whose name reads like a connection string: the window
    // opens the file it wrote there, not one the name points at.
    void startup_folderNamedLikeAConnectionString_opensTheFileItWrote_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("another Data Source") << QStringLiteral("x;Data Source=");
        QTest::newRow("a semicolon alone") << QStringLiteral(";");
    }
    void startup_folderNamedLikeAConnectionString_opensTheFileItWrote()
    {
        QFETCH(QString, name);
        QTemporaryDir temporary;
        // "x;Data Source=" followed by the absolute path of a folder holding another database.
        const QString planted = temporary.path() + QStringLiteral("/planted");
        const QString folder = temporary.path() + u'/' + name + (name.endsWith(u'=') ? planted : QString());
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(planted));
        QFile other(planted + QStringLiteral("/_.dll"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(FixtureBytes(QStringLiteral("small")));
        other.close();
        StartedWindow window(QStringLiteral("synth375"), folder);
        QVERIFY(window.log.messages.isEmpty());
        QCOMPARE(window.panel(0), QStringLiteral("共375条信息"));
        window.form().close();
        QVERIFY(!QFileInfo::exists(window.workingPath()));
        QCOMPARE(Read(planted + QStringLiteral("/_.dll")), FixtureBytes(QStringLiteral("small")));
    }

    void close_byButtonOrCloseBox_closesOnceAndDeletesTheWorkingFile_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Button_Close") << true;
        QTest::newRow("close box") << false;
    }
    void close_byButtonOrCloseBox_closesOnceAndDeletesTheWorkingFile()
    {
        QFETCH(bool, byButton);
        StartedWindow window;
        QVERIFY(window.showExposed());
        QVERIFY(QFileInfo::exists(window.workingPath()));
        int closes = 0;
        CloseCounter counter(&window.form(), &closes);
        if (byButton)
            QTest::mouseClick(window.child<QPushButton>("Button_Close"), Qt::LeftButton);
        else
            window.form().close();
        QCOMPARE(closes, 1);
        QVERIFY(!window.form().isVisible());
        QVERIFY(!window.form().ADOConnection1.connected());
        QVERIFY(!QFileInfo::exists(window.workingPath()));
        QVERIFY(window.log.messages.isEmpty());
    }

    void secondCopy_whileTheFirstRuns_bringsTheFirstForwardAndEndsQuietly()
    {
        StartedWindow first;
        QVERIFY(first.showExposed());
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        const ino_t inode = Inode(first.workingPath());

        QProcess second;
        second.start(QStringLiteral(ORVESSA_SECOND_COPY), {first.folder}, SecondCopyOutput);
        // The first copy answers from its event loop, which runs while this waits.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(second.readAllStandardOutput()), QStringLiteral("handed over\n"));
        QVERIFY(first.form().isActiveWindow());
        QVERIFY(first.log.messages.isEmpty());

        QCOMPARE(Inode(first.workingPath()), inode);
        QCOMPARE(Read(first.workingPath()), FixtureBytes(QStringLiteral("synth375")));
        first.form().Button_RefreshClick();
        QCOMPARE(first.panel(0), QStringLiteral("共375条信息"));
        first.form().close();
        QVERIFY(!QFileInfo::exists(first.workingPath()));
        QVERIFY(!QFileInfo::exists(RunningCopySocketPath(first.folder)));
    }

    // The first copy paused between its steps while a second one starts: the
    // second finds the file held, asks, and neither writes nor deletes it.
    void secondCopy_whileTheFirstIsBetweenItsSteps_leavesItsFileAlone_data()
    {
        QTest::addColumn<bool>("written");
        QTest::newRow("after taking the file, before writing it") << false;
        QTest::newRow("after writing it, before the window") << true;
    }
    void secondCopy_whileTheFirstIsBetweenItsSteps_leavesItsFileAlone()
    {
        QFETCH(bool, written);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("_.dll"));
        WorkingFile first;
        first.claim(path);
        const QByteArray payload = FixtureBytes(QStringLiteral("small"));
        if (written)
            first.write(reinterpret_cast<const unsigned char *>(payload.constData()), payload.size());
        const QByteArray content = Read(path);
        const ino_t inode = Inode(path);
        // Stands for the first copy's socket, so that the test sees the second copy ask.
        QLocalServer socket;
        QVERIFY(socket.listen(RunningCopySocketPath(folder.path())));

        QProcess second;
        second.start(QStringLiteral(ORVESSA_SECOND_COPY), {folder.path()}, SecondCopyOutput);
        QVERIFY(socket.waitForNewConnection(10000));
        QCOMPARE(Inode(path), inode);
        QCOMPARE(Read(path), content);

        QLocalSocket *request = socket.nextPendingConnection();
        QVERIFY(request->canReadLine() || request->waitForReadyRead(5000));
        QCOMPARE(request->readLine(), QByteArray("show\n"));
        request->write("shown\n");
        QVERIFY(request->waitForBytesWritten(5000));
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(second.readAllStandardOutput()), QStringLiteral("handed over\n"));
        QCOMPARE(Inode(path), inode);
        QCOMPARE(Read(path), content);
    }

    // What the launcher gave the second copy goes with its request: the
    // Wayland token first (GLib's launcher sets both, the same), else the X11
    // startup id; one that is no token stays behind.
    void secondCopy_handsOnItsLaunchToken_data()
    {
        QTest::addColumn<QByteArray>("waylandToken");
        QTest::addColumn<QByteArray>("startupId");
        QTest::addColumn<QByteArray>("request");
        const QByteArray longest(255, 't');
        QTest::newRow("none") << QByteArray() << QByteArray() << QByteArray("show\n");
        QTest::newRow("Wayland token") << QByteArray("2f6c9e1a-3b7d_TIME0") << QByteArray()
                                       << QByteArray("show 2f6c9e1a-3b7d_TIME0\n");
        QTest::newRow("X11 startup id") << QByteArray() << QByteArray("openbox/orvessa/42-0-host_TIME1234")
                                        << QByteArray("show openbox/orvessa/42-0-host_TIME1234\n");
        QTest::newRow("both") << QByteArray("wayland") << QByteArray("x11") << QByteArray("show wayland\n");
        QTest::newRow("longest token") << longest << QByteArray() << "show " + longest + '\n';
        QTest::newRow("one byte too long") << longest + 't' << QByteArray() << QByteArray("show\n");
        QTest::newRow("with a space") << QByteArray("a b") << QByteArray() << QByteArray("show\n");
        QTest::newRow("with a quote") << QByteArray("a\"b") << QByteArray() << QByteArray("show\n");
        QTest::newRow("not ASCII") << QByteArray("\xe5\x90\x88") << QByteArray() << QByteArray("show\n");
    }
    void secondCopy_handsOnItsLaunchToken()
    {
        QFETCH(QByteArray, waylandToken);
        QFETCH(QByteArray, startupId);
        QFETCH(QByteArray, request);
        QTemporaryDir folder;
        WorkingFile held;
        ExtractResourceToFile(QStringLiteral("small.mdb"), QStringLiteral("fixtures"),
                              folder.filePath(QStringLiteral("_.dll")), held);
        QLocalServer socket;
        QVERIFY(socket.listen(RunningCopySocketPath(folder.path())));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
        if (!waylandToken.isEmpty())
            environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QString::fromLocal8Bit(waylandToken));
        if (!startupId.isEmpty())
            environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QString::fromLocal8Bit(startupId));
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(ORVESSA_SECOND_COPY), {folder.path()}, SecondCopyOutput);
        QVERIFY(socket.waitForNewConnection(10000));
        QLocalSocket *asking = socket.nextPendingConnection();
        QVERIFY(asking->canReadLine() || asking->waitForReadyRead(5000));
        QCOMPARE(asking->readLine(), request);
        asking->write("shown\n");
        QVERIFY(asking->waitForBytesWritten(5000));
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(second.readAllStandardOutput()), QStringLiteral("handed over\n"));
    }

    // A copy that holds the file but does not answer (here the test itself):
    // after two seconds of asking the second copy says so and ends, with no
    // window of its own.
    void secondCopy_whenTheRunningCopyDoesNotAnswer_saysSoAndEnds()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("_.dll"));
        WorkingFile held;
        ExtractResourceToFile(QStringLiteral("small.mdb"), QStringLiteral("fixtures"), path, held);
        QElapsedTimer clock;
        clock.start();
        QProcess second;
        second.start(QStringLiteral(ORVESSA_SECOND_COPY), {folder.path()}, SecondCopyOutput);
        QVERIFY(second.waitForFinished(30000));
        QVERIFY2(clock.elapsed() >= 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(second.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(second.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{QStringLiteral("message: 程序已经在运行，但没有响应。"),
                                     QStringLiteral("ended: another copy runs")}));
        QCOMPARE(Read(path), FixtureBytes(QStringLiteral("small")));
    }

    // Start-up wrote nothing (no such resource); a file that turns up at the
    // path meanwhile goes at close all the same.
    void close_afterAFailedStartUp_triesTheDeletionOnceMore()
    {
        QTemporaryDir folder;
        DatabaseSource source = FixtureSource(QStringLiteral("synth375"), folder.path());
        source.resourceName = QStringLiteral("absent.mdb");
        MessageLog log;
        CreateForm1(source);
        QCOMPARE(log.texts(), QStringList{StartUpFailure});
        const QString path = folder.filePath(QStringLiteral("_.dll"));
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        Form1->close();
        QVERIFY(!QFileInfo::exists(path));
        delete Form1;
        Form1 = nullptr;
    }

    void handlerException_isShownWithItsOwnText_andTheProgramGoesOn()
    {
        StartedWindow window;
        QVERIFY(window.showExposed());
        window.form().ADOConnection1.close();
        const QString missing = window.temporary.filePath(QStringLiteral("missing.mdb"));
        window.form().ADOConnection1.setConnectionString(WorkingConnectionString(missing).toStdString());
        QTest::mouseClick(window.child<QPushButton>("Button_Refresh"), Qt::LeftButton);
        QCOMPARE(window.log.messages.size(), 1);
        QCOMPARE(window.log.messages.front().kind, MessageKind::Error);
        QVERIFY2(window.log.messages.front().text.contains(QStringLiteral("missing.mdb")),
                 qPrintable(window.log.messages.front().text));
        QCOMPARE(window.panel(0), QStringLiteral("共375条信息"));

        window.form().ADOConnection1.setConnectionString(WorkingConnectionString(window.workingPath()).toStdString());
        QTest::mouseClick(window.child<QPushButton>("Button_Refresh"), Qt::LeftButton);
        QCOMPARE(window.log.messages.size(), 1);
        QCOMPARE(window.grid()->model()->rowCount(), 375);
    }

    void wheelException_overAClosedList_isShownAndTheProgramGoesOn()
    {
        StartedWindow window;
        FocusInShownWindow(window, window.grid());
        window.form().ADOConnection1.close();
        Wheel(window.grid()->viewport(), -120);
        QCOMPARE(window.log.messages.size(), 1);
        QCOMPARE(window.log.messages.front().kind, MessageKind::Error);
        QVERIFY(!window.log.messages.front().text.isEmpty());
        window.form().Button_RefreshClick();
        Wheel(window.grid()->viewport(), -120);
        QCOMPARE(window.currentRow(), 1);
    }

    void window_isFixedCentredWithTheEntryPageInFront()
    {
        StartedWindow window;
        TForm1 &form = window.form();
        QCOMPARE(form.size(), QSize(665, 656));
        QCOMPARE(form.minimumSize(), QSize(665, 656));
        QCOMPARE(form.maximumSize(), QSize(665, 656));
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // Centred with room for the window manager's title bar above it.
        QCOMPARE(form.pos(), CentredFramePosition(form.size(), form.screen()->availableVirtualGeometry()));
        QCOMPARE(window.child<QTabWidget>("PageControl1")->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
        QVERIFY(window.child<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
        QVERIFY(!form.ADOTable1.isOpen());
        QCOMPARE(form.ADOTable1.text(), std::string("Select * from data"));
        QCOMPARE(Application::title(), QStringLiteral("Orvessa"));
    }

    // Qt's own texts, whatever the user's locale: the edits' context menus
    // and the message box's one button.
    void qtTexts_contextMenusAndMessageBoxButton_areChinese()
    {
        const auto chinese = [](const QString &text) {
            return std::any_of(text.begin(), text.end(),
                               [](QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff; });
        };
        StartedWindow window;
        const std::unique_ptr<QMenu> memoMenu(window.child<QPlainTextEdit>("Memo_Info")->createStandardContextMenu());
        const std::unique_ptr<QMenu> editMenu(window.child<QLineEdit>("searchkeyword")->createStandardContextMenu());
        for (QMenu *menu : {memoMenu.get(), editMenu.get()}) {
            int actions = 0;
            for (const QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                ++actions;
                QVERIFY2(chinese(action->text()), qPrintable(action->text()));
            }
            QVERIFY(actions >= 6); // undo, redo, cut, copy, paste, delete, select all
        }

        QStringList buttons;
        QString caption;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            caption = box->windowTitle();
            for (const QAbstractButton *button : box->buttons())
                buttons.append(button->text());
            box->done(0);
        });
        closer.start(10);
        SetMessageSink({});
        ShowMessage(QStringLiteral("该信息已经拷贝到剪切板."));
        QCOMPARE(caption, QStringLiteral("Orvessa"));
        QCOMPARE(buttons.size(), 1);
        QVERIFY2(chinese(buttons.front()), qPrintable(buttons.front()));
    }

private:
    // Counts the close events the window receives.
    class CloseCounter : public QObject {
    public:
        CloseCounter(QWidget *window, int *count)
            : count_(count)
        {
            window->installEventFilter(this);
        }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Close)
                ++*count_;
            return false;
        }

    private:
        int *count_;
    };
};

ORVESSA_WINDOW_TEST_MAIN(WindowTest)
#include "WindowTest.moc"
