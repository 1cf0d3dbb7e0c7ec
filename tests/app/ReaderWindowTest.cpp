// The window as a screen reader and the keyboard alone reach it: the entry
// list's interface, its cells' action against a click of the mouse, the
// picture pane's description, and the keys that move between controls and
// pages.

#include "PicturePane.h"
#include "TestPictures.h"
#include "WindowHarness.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>

#include <limits>

using namespace orvessa::app;

namespace {

// What opening an entry leaves behind.
struct Shown {
    QString text;
    QString picture;
    QString description;
    int row;
    QString focus;

    friend bool operator==(const Shown &, const Shown &) = default;
};

QAccessibleInterface *ListFor(StartedWindow &window)
{
    return QAccessible::queryAccessibleInterface(window.grid());
}

QAccessibleInterface *TitleCell(StartedWindow &window, int row)
{
    return ListFor(window)->tableInterface()->cellAt(row, 0);
}

Shown ShownIn(StartedWindow &window)
{
    const auto *pane = window.child<PicturePane>("WebBrowser1");
    return {window.child<QPlainTextEdit>("Memo_Info")->toPlainText(), pane->location(), pane->accessibleDescription(),
            window.currentRow(), FocusName()};
}

// The list moves between its cells on Tab; every other control lets it go.
bool TakesTab(const QWidget *control)
{
    return control->inherits("QAbstractItemView");
}

} // namespace

class ReaderWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString images = FreshPictureFolder();
        QVERIFY(!images.isEmpty());
        WritePicture(images + QStringLiteral("/LI4.jpg"), {300, 200}, Qt::red);
        WritePicture(images + QStringLiteral("/PC6.jpg"), {200, 300}, Qt::blue);
    }

    // The titles under their header and nothing else: no number, short
    // text, enciphered content or picture name is ever given as a cell.
    void list_reportsTheTitleColumnOnly()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        QAccessibleInterface *list = ListFor(window);
        QCOMPARE(list->role(), QAccessible::Table);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("信息列表"));
        QAccessibleTableInterface *table = list->tableInterface();
        QCOMPARE(table->columnCount(), 1);
        QCOMPARE(table->rowCount(), 6);
        QCOMPARE(table->cellAt(-1, 0)->text(QAccessible::Name), QStringLiteral("标题"));
        QCOMPARE(list->childCount(), 6);
        const QAbstractItemModel *model = window.grid()->model();
        for (int child = 0; child < list->childCount(); ++child) {
            QAccessibleInterface *cell = list->child(child);
            const int row = cell->tableCellInterface()->rowIndex();
            QCOMPARE(list->indexOfChild(cell), child);
            QCOMPARE(cell->text(QAccessible::Name), model->index(row, 1).data().toString());
            QVERIFY(!cell->state().invisible);
        }
        QCOMPARE(TitleCell(window, HeGu)->text(QAccessible::Name), QStringLiteral("合谷 Hégǔ"));
    }

    // A new result brings new cells; those of the old one are gone.
    void list_followsANewResult()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        QAccessibleInterface *list = ListFor(window);
        const QAccessible::Id before = QAccessible::uniqueId(TitleCell(window, YinTang));
        window.child<QLineEdit>("searchkeyword")->setText(QStringLiteral("关"));
        window.child<QPushButton>("Button_Search")->click();
        QCOMPARE(list->tableInterface()->rowCount(), 2);
        QCOMPARE(TitleCell(window, 1)->text(QAccessible::Name), QStringLiteral("关元 Guānyuán"));
        QVERIFY(!QAccessible::accessibleInterface(before));
        QVERIFY(!list->tableInterface()->cellAt(YinTang, 0)->isValid());
    }

    // The cell's one action, against a click of the mouse on the same cell of
    // a window of its own: the same text, picture, description, row and focus.
    void cellPress_doesWhatAClickDoes_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("an entry with its picture") << int(HeGu);
        QTest::newRow("an entry whose picture file is missing") << int(YinTang);
        QTest::newRow("the entry of another picture") << int(NeiGuan);
    }
    void cellPress_doesWhatAClickDoes()
    {
        QFETCH(int, row);
        Shown pressed;
        {
            StartedWindow window(QStringLiteral("small"));
            QVERIFY(window.showActive());
            QAccessibleInterface *cell = TitleCell(window, row);
            QCOMPARE(cell->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
            cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            pressed = ShownIn(window);
        }
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        window.clickCell(row);
        QCOMPARE(pressed, ShownIn(window));
        QCOMPARE(pressed.focus, QStringLiteral("WebBrowser1"));
        QVERIFY(!pressed.text.isEmpty());
    }

    // It names the entry whose picture the pane was last sent to, and says
    // nothing new while an entry without a picture file is shown.
    void pictureDescription_followsThePictureShown()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        auto *pane = window.child<PicturePane>("WebBrowser1");
        QCOMPARE(pane->accessibleDescription(), QStringLiteral("尚未显示穴位图"));
        TitleCell(window, HeGu)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(pane->accessibleDescription(), QStringLiteral("合谷 Hégǔ 穴位图"));
        TitleCell(window, YinTang)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(pane->accessibleDescription(), QStringLiteral("合谷 Hégǔ 穴位图"));
        QCOMPARE(QAccessible::queryAccessibleInterface(pane)->text(QAccessible::Name), QStringLiteral("穴位图"));
    }

    // Where Tab is taken by the control, Ctrl+Tab and Ctrl+Shift+Tab leave
    // it, forward and back, on the same page.
    void ctrlTab_leavesTheControlsThatTakeTab_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("page");
        QTest::newRow("the entry list") << QStringLiteral("DBGrid1") << 0;
        QTest::newRow("the entry text") << QStringLiteral("Memo_Info") << 0;
        QTest::newRow("Memo1") << QStringLiteral("Memo1") << 2;
    }
    void ctrlTab_leavesTheControlsThatTakeTab()
    {
        QFETCH(QString, control);
        QFETCH(int, page);
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        auto *pages = window.child<QTabWidget>("PageControl1");
        pages->setCurrentIndex(page);
        QWidget *start = window.child<QWidget>(qPrintable(control));
        QWidget *reached[2] = {};
        for (QWidget *&target : reached) {
            start->setFocus();
            QCOMPARE(QApplication::focusWidget(), start);
            const bool forward = &target == &reached[0];
            PressKey(forward ? Qt::Key_Tab : Qt::Key_Backtab,
                     forward ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
            target = QApplication::focusWidget();
            QVERIFY(target != start);
            QCOMPARE(pages->currentIndex(), page);
        }
        QVERIFY(reached[0] != reached[1]);
        QCOMPARE(window.child<QPlainTextEdit>("Memo_Info")->toPlainText(), QString());
    }

    // Every control that the keyboard reaches looks otherwise when it has
    // the focus, the picture pane that an opened entry hands it to included.
    void focus_showsOnEveryControl()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        TitleCell(window, HeGu)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // As after a Tab key: styles draw some focus marks only then.
        window.form().setAttribute(Qt::WA_KeyboardFocusChange);
        auto *pages = window.child<QTabWidget>("PageControl1");
        QStringList unmarked;
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            for (QWidget *control : window.form().findChildren<QWidget *>()) {
                if (!control->isVisible() || !(control->focusPolicy() & Qt::TabFocus) || control->focusProxy())
                    continue;
                QWidget *elsewhere =
                    control == pages->tabBar() ? window.child<QWidget>("Button_Close") : pages->tabBar();
                elsewhere->setFocus(Qt::TabFocusReason);
                const QImage without = control->grab().toImage();
                control->setFocus(Qt::TabFocusReason);
                if (control->grab().toImage() == without)
                    unmarked.append(control->objectName());
            }
        }
        QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(u',')));
    }

    // Ctrl+PageDown / Ctrl+PageUp from a control of a page, and the arrow
    // keys on the tabs, go through every page.
    void pages_reachableByTheKeyboard()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        auto *pages = window.child<QTabWidget>("PageControl1");
        window.child<QLineEdit>("searchkeyword")->setFocus();
        for (int expected : {1, 2}) {
            PressKey(Qt::Key_PageDown, Qt::ControlModifier);
            QCOMPARE(pages->currentIndex(), expected);
        }
        PressKey(Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 1);
        pages->tabBar()->setFocus();
        PressKey(Qt::Key_Right);
        QCOMPARE(pages->currentIndex(), 2);
        PressKey(Qt::Key_Left);
        PressKey(Qt::Key_Left);
        QCOMPARE(pages->currentIndex(), 0);
    }

    // Tab alone reaches every button of a page and of the bottom row, and
    // Space or Enter presses the focused one.
    void buttons_reachedByTabPressedBySpaceAndEnter_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void buttons_reachedByTabPressedBySpaceAndEnter()
    {
        QFETCH(int, key);
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        auto *pages = window.child<QTabWidget>("PageControl1");
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            pages->tabBar()->setFocus();
            QSet<QWidget *> reached;
            for (int press = 0; press < 40; ++press) {
                PressKey(Qt::Key_Tab, TakesTab(QApplication::focusWidget()) ? Qt::ControlModifier : Qt::NoModifier);
                reached.insert(QApplication::focusWidget());
            }
            for (QPushButton *button : window.form().findChildren<QPushButton *>()) {
                if (button->isVisible())
                    QVERIFY2(reached.contains(button), qPrintable(button->objectName()));
            }
        }
        pages->setCurrentIndex(0);
        auto *copy = window.child<QPushButton>("Button_Copy");
        while (QApplication::focusWidget() != copy)
            PressKey(Qt::Key_Tab, TakesTab(QApplication::focusWidget()) ? Qt::ControlModifier : Qt::NoModifier);
        PressKey(key);
        QCOMPARE(window.log.texts(), QStringList{QStringLiteral("请选择一条信息再复制！")});
    }

    // A frame named by its title, which readers look for to read the title
    // and the status bar; message boxes stay alerts.
    void window_isAFrameNamedByItsTitle()
    {
        StartedWindow window(QStringLiteral("small"));
        QAccessibleInterface *form = QAccessible::queryAccessibleInterface(&window.form());
        QCOMPARE(form->role(), QAccessible::Window);
        QCOMPARE(form->text(QAccessible::Name), QStringLiteral("Orvessa 1.2.20130120"));
        QMessageBox box(QMessageBox::NoIcon, window.form().windowTitle(), QStringLiteral("请输入搜索关键词！"),
                        QMessageBox::Ok, &window.form());
        QCOMPARE(QAccessible::queryAccessibleInterface(&box)->role(), QAccessible::AlertMessage);
    }

    // A cell's extents are what shows of it, so that a screen reader's click
    // at their middle lands on the cell; one wholly out of view has none, on
    // the edge it lies beyond, and its action still opens its entry.
    void cellExtents_areWhatShowsOfTheCell_data()
    {
        QTest::addColumn<int>("place");
        QTest::newRow("the header, wider than the list") << int(CellPlace::Header);
        QTest::newRow("the first title, wider than the list") << int(CellPlace::First);
        QTest::newRow("the last title that shows") << int(CellPlace::LastShown);
        QTest::newRow("a title below the view") << int(CellPlace::Below);
        QTest::newRow("a title above the view") << int(CellPlace::Above);
    }
    void cellExtents_areWhatShowsOfTheCell()
    {
        QFETCH(int, place);
        StartedWindow window;
        QVERIFY(window.showActive());
        DBGrid *grid = window.grid();
        QWidget *viewport = grid->viewport();
        int row = 0;
        switch (CellPlace(place)) {
        case CellPlace::Header:
            row = -1;
            break;
        case CellPlace::First:
            break;
        case CellPlace::LastShown:
            row = grid->rowAt(viewport->height() - 1);
            break;
        case CellPlace::Below:
            row = 300;
            break;
        case CellPlace::Above:
            grid->scrollToBottom();
            break;
        }
        QAccessibleInterface *cell = TitleCell(window, row);
        QWidget *surface = row < 0 ? static_cast<QWidget *>(grid->horizontalHeader()) : viewport;
        const QRect bounds(surface->mapToGlobal(QPoint(0, 0)), surface->size());
        const QRect extents = cell->rect();
        QVERIFY2(Within(extents, bounds), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                         .arg(extents.x())
                                                         .arg(extents.y())
                                                         .arg(extents.width())
                                                         .arg(extents.height())));
        const bool below = CellPlace(place) == CellPlace::Below, above = CellPlace(place) == CellPlace::Above;
        QCOMPARE(cell->state().invisible, below || above);
        if (below || above) {
            QVERIFY(extents.isEmpty());
            QCOMPARE(extents.top(), above ? bounds.top() : bounds.top() + bounds.height());
            cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QCOMPARE(window.currentRow(), row);
            QVERIFY(!window.child<QPlainTextEdit>("Memo_Info")->toPlainText().isEmpty());
            return;
        }
        const QPoint middle = surface->mapFromGlobal(extents.center());
        if (row < 0)
            QCOMPARE(grid->horizontalHeader()->logicalIndexAt(middle), 1);
        else
            QCOMPARE(grid->indexAt(middle), grid->model()->index(row, 1));
    }

    // Qt's AT-SPI adaptor asks the table for any row and column a client
    // names and uses the cell it gets unchecked: every one is answered, with
    // the cell there or one that stands for none, also after the rows asked
    // for are gone. The children are the entries' cells alone, numbered as
    // the adaptor reckons them: the row times the columns, plus the column.
    void table_answersEveryRowAndColumn_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title"); // of cellAt(row, 0); empty for none
        const int huge = std::numeric_limits<int>::max();
        const auto add = [](const QString &keyword, const char *what, int row, const QString &title) {
            QTest::addRow("%s, %s", keyword.isEmpty() ? "all rows" : "one row left", what) << keyword << row << title;
        };
        for (const QString &keyword : {QString(), QStringLiteral("合谷")}) {
            const bool all = keyword.isEmpty();
            add(keyword, "row -3", -3, {});
            add(keyword, "row -2", -2, {});
            add(keyword, "the header", -1, QStringLiteral("标题"));
            add(keyword, "the first row", 0, QStringLiteral("合谷 Hégǔ"));
            if (all)
                add(keyword, "the last row", YinTang, QStringLiteral("印堂 Yìntáng"));
            add(keyword, "past the last row", all ? YinTang + 1 : 1, {});
            add(keyword, "row 300", 300, {});
            add(keyword, "the largest row", huge, {});
        }
    }
    void table_answersEveryRowAndColumn()
    {
        QFETCH(QString, keyword);
        QFETCH(int, row);
        QFETCH(QString, title);
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        QAccessibleInterface *list = ListFor(window);
        QAccessibleTableInterface *table = list->tableInterface();
        if (!keyword.isEmpty()) {
            QVERIFY(table->cellAt(row, 0)->tableCellInterface());
            window.child<QLineEdit>("searchkeyword")->setText(keyword);
            window.child<QPushButton>("Button_Search")->click();
            QCOMPARE(table->rowCount(), 1);
        }
        QAccessibleInterface *cell = table->cellAt(row, 0);
        QVERIFY(cell);
        QAccessibleTableCellInterface *place = cell->tableCellInterface();
        QVERIFY(place);
        const bool entry = row >= 0 && !title.isEmpty();
        const bool exists = entry || row == -1;
        QCOMPARE(cell->text(QAccessible::Name), title);
        QCOMPARE(cell->isValid(), exists);
        QCOMPARE(place->rowIndex(), exists ? row : -1);
        QCOMPARE(place->columnIndex(), exists ? 0 : -1);
        QCOMPARE(place->rowExtent(), exists ? 1 : 0);
        QCOMPARE(place->columnExtent(), exists ? 1 : 0);
        QCOMPARE(place->isSelected(), entry && row == window.currentRow());
        QCOMPARE(list->indexOfChild(cell), entry ? row : -1);
        QCOMPARE(list->child(row), entry ? cell : nullptr);
        for (int column : {-3, -1, 1, std::numeric_limits<int>::max()}) {
            QAccessibleInterface *none = table->cellAt(row, column);
            QVERIFY(none && none->tableCellInterface());
            QVERIFY(!none->isValid());
            QCOMPARE(none->tableCellInterface()->columnExtent(), 0);
            QVERIFY(!none->tableCellInterface()->isSelected());
            QCOMPARE(list->indexOfChild(none), -1);
        }
    }

    // While a modal box blocks the window, a press through the accessibility
    // interface (a button's, a cell's, a link's) runs no handler of it.
    void modalBox_blocksTheWindowsActions_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("message"); // what the press shows once the box is gone
        QTest::newRow("搜索") << QStringLiteral("Button_Search") << QStringLiteral("请输入搜索关键词！");
        QTest::newRow("复制") << QStringLiteral("Button_Copy") << QStringLiteral("请选择一条信息再复制！");
        QTest::newRow("a title") << QStringLiteral("DBGrid1") << QString();
    }
    void modalBox_blocksTheWindowsActions()
    {
        QFETCH(QString, control);
        QFETCH(QString, message);
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        QWidget *target = window.child<QWidget>(qPrintable(control));
        QAccessibleInterface *pressed =
            target == window.grid() ? TitleCell(window, HeGu) : QAccessible::queryAccessibleInterface(target);
        const auto press = [pressed] {
            pressed->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // A button's press is an animated click, which lands a moment later.
            QTest::qWait(300);
        };
        const auto memo = window.child<QPlainTextEdit>("Memo_Info");
        {
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Orvessa"), QStringLiteral("…"), QMessageBox::Ok,
                            &window.form());
            box.setWindowModality(Qt::ApplicationModal);
            box.show();
            QCOMPARE(QApplication::activeModalWidget(), &box);
            press();
            QCOMPARE(window.log.texts(), QStringList());
            QVERIFY(memo->toPlainText().isEmpty());
        }
        press();
        QCOMPARE(window.log.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(memo->toPlainText().isEmpty(), !message.isEmpty());
    }

private:
    // Where a cell of the entry list lies against the view.
    enum class CellPlace { Header, First, LastShown, Below, Above };

    // `inner` within `outer`, an empty rectangle on its edge included.
    static bool Within(const QRect &inner, const QRect &outer)
    {
        return inner.left() >= outer.left() && inner.top() >= outer.top()
               && inner.left() + inner.width() <= outer.left() + outer.width()
               && inner.top() + inner.height() <= outer.top() + outer.height();
    }
};

ORVESSA_WINDOW_TEST_MAIN(ReaderWindowTest)
#include "ReaderWindowTest.moc"
