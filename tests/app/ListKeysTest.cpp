// The entry list as the keyboard alone reaches it: where the current cell
// lies, Tab and the arrows, Enter, in-place editing and its editor, the rows
// added and deleted; and the window's other controls where keys pass through
// them (the memos' Tab, the keyword edit's length).

#include "PicturePane.h"
#include "Typing.h"
#include "WindowHarness.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace orvessa::app;

namespace {

constexpr int TitleColumn = 1;

// Keys as a person types them, to whatever has the focus at each.
void Type(const QString &keys)
{
    for (const QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

QString Title(StartedWindow &window, int row)
{
    return window.grid()->model()->index(row, TitleColumn).data().toString();
}

QString Number(StartedWindow &window, int row)
{
    return window.grid()->model()->index(row, 0).data().toString();
}

// The list focused on `row`, in a shown, active window.
void FocusList(StartedWindow &window, int row = HeGu)
{
    QVERIFY(window.showActive());
    window.grid()->setFocus();
    window.form().ADOQuery1.setCurrentRow(row);
    QCOMPARE(window.grid()->currentIndex().row(), row);
}

} // namespace

class ListKeysTest : public QObject {
    Q_OBJECT

private slots:
    // After every open of the list's query the current cell is the current
    // row's title: the one column the list shows.
    void currentCell_afterEveryOpen_isTheTitle_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::newRow("start-up") << QString();
        QTest::newRow("刷新") << QStringLiteral("-");
        QTest::newRow("a search that finds") << QStringLiteral("关");
        QTest::newRow("a search that finds nothing") << QStringLiteral("zzzz");
    }
    void currentCell_afterEveryOpen_isTheTitle()
    {
        QFETCH(QString, keyword);
        StartedWindow window(QStringLiteral("small"));
        if (keyword == QStringLiteral("-")) {
            window.child<QPushButton>("Button_Refresh")->click();
        } else if (!keyword.isEmpty()) {
            window.child<QLineEdit>("searchkeyword")->setText(keyword);
            window.child<QPushButton>("Button_Search")->click();
        }
        const QModelIndex current = window.grid()->currentIndex();
        QCOMPARE(current.column(), TitleColumn);
        QCOMPARE(current.row(), window.currentRow());
    }

    // What is typed on a row lands in its title, never in the hidden
    // number: no refusal, and a later click is not lost to one.
    void typing_reachesTheTitleOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("afterSearch");
        QTest::newRow("digits") << QStringLiteral("42") << false;
        QTest::newRow("letters") << QStringLiteral("abc") << false;
        QTest::newRow("letters after a search") << QStringLiteral("abc") << true;
    }
    void typing_reachesTheTitleOnly()
    {
        QFETCH(QString, typed);
        QFETCH(bool, afterSearch);
        StartedWindow window(QStringLiteral("small"));
        if (afterSearch) {
            window.child<QLineEdit>("searchkeyword")->setText(QStringLiteral("关"));
            window.child<QPushButton>("Button_Search")->click();
        }
        QVERIFY(window.showActive());
        window.grid()->setFocus();
        Type(typed);
        PressKey(Qt::Key_Return);
        QCOMPARE(Title(window, 0), typed);
        QCOMPARE(Number(window, 0), afterSearch ? QStringLiteral("3") : QStringLiteral("1"));
        window.child<QPushButton>("Button_Refresh")->click();
        QCOMPARE(window.log.texts(), QStringList());
        QCOMPARE(window.panel(0), CountText(SmallRows));
    }

    // Tab and the arrows move between the titles only: Tab one row per press,
    // stopping at either end of the list with the focus kept in it.
    void keys_moveAlongTheTitles_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        const int none = Qt::NoModifier;
        QTest::newRow("Tab: the next row") << int(HeGu) << int(Qt::Key_Tab) << none << int(ZuSanLi);
        QTest::newRow("Shift+Tab: the row before")
            << int(NeiGuan) << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << int(ZuSanLi);
        QTest::newRow("Shift+Tab on the first row stays")
            << int(HeGu) << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << int(HeGu);
        QTest::newRow("Tab on the last row stays") << int(YinTang) << int(Qt::Key_Tab) << none << int(YinTang);
        QTest::newRow("Right stays on the title") << int(NeiGuan) << int(Qt::Key_Right) << none << int(NeiGuan);
        QTest::newRow("Left stays on the title") << int(NeiGuan) << int(Qt::Key_Left) << none << int(NeiGuan);
        QTest::newRow("End stays on the title") << int(NeiGuan) << int(Qt::Key_End) << none << int(NeiGuan);
        QTest::newRow("Ctrl+End: the last title")
            << int(NeiGuan) << int(Qt::Key_End) << int(Qt::ControlModifier) << int(YinTang);
        QTest::newRow("Up: the row above") << int(NeiGuan) << int(Qt::Key_Up) << none << int(ZuSanLi);
        QTest::newRow("Down: the row below") << int(NeiGuan) << int(Qt::Key_Down) << none << int(BaiHui);
    }
    void keys_moveAlongTheTitles()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        StartedWindow window(QStringLiteral("small"));
        FocusList(window, from);
        PressKey(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(window.grid()->currentIndex().row(), to);
        QCOMPARE(window.grid()->currentIndex().column(), TitleColumn);
        QCOMPARE(window.currentRow(), to);
        QCOMPARE(FocusName(), QStringLiteral("DBGrid1"));
        QCOMPARE(window.grid()->model()->rowCount(), int(SmallRows));
    }

    // Enter shows the current row's entry as a click on it does, the focus
    // in the picture pane; never the default button's search.
    void enter_showsTheEntryAsAClickDoes()
    {
        QString clicked;
        {
            StartedWindow window(QStringLiteral("small"));
            QVERIFY(window.showActive());
            window.clickCell(NeiGuan, TitleColumn);
            clicked = window.child<QPlainTextEdit>("Memo_Info")->toPlainText();
        }
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        // Focusing the keyword edit makes 搜索 the default button.
        auto *keyword = window.child<QLineEdit>("searchkeyword");
        keyword->setFocus();
        keyword->setText(QStringLiteral("关"));
        QVERIFY(window.child<QPushButton>("Button_Search")->isDefault());
        FocusList(window, ZuSanLi);
        PressKey(Qt::Key_Down);
        PressKey(Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!clicked.isEmpty());
        QCOMPARE(window.child<QPlainTextEdit>("Memo_Info")->toPlainText(), clicked);
        QCOMPARE(FocusName(), QStringLiteral("WebBrowser1"));
        QCOMPARE(window.panel(0), CountText(SmallRows));
        QCOMPARE(window.log.texts(), QStringList());
    }

    // While a title is edited, Enter posts the edit and opens nothing, and
    // Escape puts the title back; the editor says what it edits.
    void editing_postsOnEnter_undoesOnEscape_andSaysWhatItEdits_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("Enter") << int(Qt::Key_Return) << QStringLiteral("x");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << QStringLiteral("内关 Nèiguān");
    }
    void editing_postsOnEnter_undoesOnEscape_andSaysWhatItEdits()
    {
        QFETCH(int, key);
        QFETCH(QString, title);
        StartedWindow window(QStringLiteral("small"));
        FocusList(window, NeiGuan);
        Type(QStringLiteral("x"));
        const QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && window.grid()->isAncestorOf(editor));
        QCOMPARE(editor->accessibleName(), QStringLiteral("编辑标题"));
        QVERIFY(!editor->accessibleDescription().isEmpty());
        PressKey(key);
        QCOMPARE(Title(window, NeiGuan), title);
        QCOMPARE(QString::fromStdString(window.form().ADOQuery1.value(NeiGuan, TitleColumn).value_or("")), title);
        QVERIFY(window.child<QPlainTextEdit>("Memo_Info")->toPlainText().isEmpty());
        QCOMPARE(FocusName(), QStringLiteral("DBGrid1"));
    }

    // Insert, and Down on the last row, add an empty row; left empty it goes
    // again, given a title it stays in the working copy until the next start.
    void addedRow_goesWhenLeftEmpty_data()
    {
        QTest::addColumn<int>("addKey");
        QTest::addColumn<QString>("leaveBy");
        for (const auto &[name, key] :
             {std::pair{"Insert", int(Qt::Key_Insert)}, std::pair{"Down", int(Qt::Key_Down)}}) {
            for (const char *leave : {"Up", "Escape", "another control", "a search"})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, left by %2").arg(QLatin1String(name), QLatin1String(leave))))
                    << key << QString::fromLatin1(leave);
        }
    }
    void addedRow_goesWhenLeftEmpty()
    {
        QFETCH(int, addKey);
        QFETCH(QString, leaveBy);
        StartedWindow window(QStringLiteral("small"));
        FocusList(window, YinTang);
        PressKey(addKey);
        QCOMPARE(window.grid()->model()->rowCount(), SmallRows + 1);
        QCOMPARE(window.grid()->currentIndex(), window.grid()->model()->index(SmallRows, TitleColumn));
        PressKey(addKey); // one empty row at a time
        QCOMPARE(window.grid()->model()->rowCount(), SmallRows + 1);
        if (leaveBy == QStringLiteral("Up") || leaveBy == QStringLiteral("Escape")) {
            PressKey(leaveBy == QStringLiteral("Up") ? Qt::Key_Up : Qt::Key_Escape);
            QCOMPARE(window.currentRow(), int(YinTang));
        } else if (leaveBy == QStringLiteral("another control")) {
            window.child<QLineEdit>("searchkeyword")->setFocus(Qt::TabFocusReason);
        } else {
            window.child<QLineEdit>("searchkeyword")->setText(QStringLiteral("关"));
            window.child<QPushButton>("Button_Search")->click();
            window.child<QPushButton>("Button_Refresh")->click();
        }
        QCOMPARE(window.grid()->model()->rowCount(), int(SmallRows));
        QCOMPARE(window.log.texts(), QStringList());
    }

    void addedRow_givenATitle_staysUntilTheNextStart()
    {
        {
            StartedWindow window(QStringLiteral("small"));
            FocusList(window, YinTang);
            PressKey(Qt::Key_Insert);
            Type(QStringLiteral("x"));
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(editor);
            editor->setText(QStringLiteral("新穴 Xīnxué"));
            PressKey(Qt::Key_Return);
            PressKey(Qt::Key_Up);
            QCOMPARE(window.grid()->model()->rowCount(), SmallRows + 1);
            window.child<QPushButton>("Button_Refresh")->click();
            QCOMPARE(window.grid()->model()->rowCount(), SmallRows + 1);
            QCOMPARE(Title(window, SmallRows), QStringLiteral("新穴 Xīnxué"));
            QCOMPARE(Number(window, SmallRows), QString::number(SmallRows + 1));
            window.child<QLineEdit>("searchkeyword")->setText(QStringLiteral("新穴"));
            window.child<QPushButton>("Button_Search")->click();
            QCOMPARE(window.panel(0), QStringLiteral("关于新穴的信息,共搜索到1条"));
        }
        StartedWindow next(QStringLiteral("small"));
        QCOMPARE(next.grid()->model()->rowCount(), int(SmallRows));
        QCOMPARE(next.panel(0), CountText(SmallRows));
    }

    // Ctrl+Delete asks first; 确定 deletes the current row from the working
    // copy until the next start, 取消 leaves it.
    void ctrlDelete_asksThenDeletesTheCurrentRow_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("确定") << true;
        QTest::newRow("取消") << false;
    }
    void ctrlDelete_asksThenDeletesTheCurrentRow()
    {
        QFETCH(bool, confirmed);
        {
            StartedWindow window(QStringLiteral("small"));
            window.log.answer = confirmed;
            FocusList(window, NeiGuan);
            PressKey(Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(window.log.texts(), QStringList{QStringLiteral("删除这条记录吗？")});
            QCOMPARE(window.log.messages.front().kind, MessageKind::Question);
            const int rows = confirmed ? SmallRows - 1 : SmallRows;
            QCOMPARE(window.grid()->model()->rowCount(), rows);
            QCOMPARE(Title(window, NeiGuan),
                     confirmed ? QStringLiteral("百会 Bǎihuì") : QStringLiteral("内关 Nèiguān"));
            QCOMPARE(window.grid()->currentIndex(), window.grid()->model()->index(NeiGuan, TitleColumn));
            QCOMPARE(window.currentRow(), int(NeiGuan));
            window.child<QPushButton>("Button_Refresh")->click();
            QCOMPARE(window.panel(0), CountText(rows));
        }
        StartedWindow next(QStringLiteral("small"));
        QCOMPARE(Title(next, NeiGuan), QStringLiteral("内关 Nèiguān"));
    }

    // The memos let Tab go, forward and back, and stay editable.
    void memos_letTabGo_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<int>("page");
        QTest::newRow("Memo_Info") << QStringLiteral("Memo_Info") << 0;
        QTest::newRow("Memo1") << QStringLiteral("Memo1") << 2;
    }
    void memos_letTabGo()
    {
        QFETCH(QString, memo);
        QFETCH(int, page);
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        window.child<QTabWidget>("PageControl1")->setCurrentIndex(page);
        auto *edit = window.child<QPlainTextEdit>(qPrintable(memo));
        edit->setFocus();
        Type(QStringLiteral("ab"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("ab"));
        QWidget *reached[2] = {};
        for (const int key : {int(Qt::Key_Tab), int(Qt::Key_Backtab)}) {
            edit->setFocus();
            PressKey(key, key == Qt::Key_Tab ? Qt::NoModifier : Qt::ShiftModifier);
            reached[key == Qt::Key_Tab ? 0 : 1] = QApplication::focusWidget();
        }
        QVERIFY(reached[0] != edit && reached[1] != edit && reached[0] != reached[1]);
        QCOMPARE(edit->toPlainText(), QStringLiteral("ab"));
    }

    // The keyword edit takes text of any length.
    void keyword_takesTextOfAnyLength()
    {
        StartedWindow window(QStringLiteral("small"));
        auto *keyword = window.child<QLineEdit>("searchkeyword");
        const QString longText(40000, u'穴');
        keyword->setText(longText);
        CommitText(keyword, QStringLiteral("合谷"));
        QCOMPARE(keyword->text().size(), longText.size() + 2);
    }
};

ORVESSA_WINDOW_TEST_MAIN(ListKeysTest)
#include "ListKeysTest.moc"
