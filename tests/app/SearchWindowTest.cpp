// Keyword search in the window, over the small fixture: the modes, the
// keyword's cleaning, wildcards, hostile keywords, the not-found path, Enter
// once the keyword edit had the focus, Enter on a focused button, and the
// double-click that empties it.

#include "WindowHarness.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QTabWidget>

using namespace orvessa::app;

namespace {

const QString NotFound = QStringLiteral("对不起没有找到相关信息！请重新输入关键词");

const QStringList AllTitles = {"合谷 Hégǔ",   "足三里 Zúsānlǐ", "内关 Nèiguān",
                               "百会 Bǎihuì", "关元 Guānyuán",  "印堂 Yìntáng"};

QString Status(const QString &typed, qsizetype found)
{
    return QStringLiteral("关于") + typed + QStringLiteral("的信息,共搜索到") + QString::number(found)
           + QStringLiteral("条");
}

void VerifyListLayout(StartedWindow &window)
{
    DBGrid *grid = window.grid();
    QVERIFY(grid->isColumnHidden(0));
    QVERIFY(!grid->isColumnHidden(1));
    QVERIFY(grid->isColumnHidden(2));
    QCOMPARE(grid->columnWidth(1), 300);
}

} // namespace

class SearchWindowTest : public QObject {
    Q_OBJECT

    static QLineEdit *keyword(StartedWindow &window) { return window.child<QLineEdit>("searchkeyword"); }
    static QPushButton *searchButton(StartedWindow &window) { return window.child<QPushButton>("Button_Search"); }

public slots:
    // The link buttons' addresses go nowhere.
    void open(const QUrl &) {}

private slots:
    void initTestCase()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }

    void search_keepsTheEntriesThatMatch_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found"); // empty: nothing found

        auto row = [](const char *name, const char *mode, const QString &typed, const QStringList &found) {
            QTest::newRow(name) << QString::fromUtf8(mode) << typed << found;
        };
        row("exact finds the keyword anywhere in the title", "精确", "关", {"内关 Nèiguān", "关元 Guānyuán"});
        row("exact leaves the short text out", "精确", "头痛", {});
        row("fuzzy also searches the short text", "模糊", "头痛",
            {"合谷 Hégǔ", "内关 Nèiguān", "百会 Bǎihuì", "印堂 Yìntáng"});
        row("fuzzy still searches the title", "模糊", "足三里", {"足三里 Zúsānlǐ"});
        row("only blanks: every entry", "精确", "   ", AllTitles);
        row("only 穴 and *: every entry", "模糊", "穴*穴**", AllTitles);
        row("穴 is taken out", "精确", "合谷穴", {"合谷 Hégǔ"});
        row("blanks are taken out", "精确", " 合 谷 ", {"合谷 Hégǔ"});
        row("typed across the title's blank", "精确", "合谷 Hégǔ", {});
        row("% is any run", "精确", "合%gǔ", {"合谷 Hégǔ"});
        row("_ is one character", "精确", "足_里", {"足三里 Zúsānlǐ"});
        row("_ is not two characters", "精确", "足__里", {});
        row("a quote is an ordinary character", "模糊", "'", {});
        row("a statement is only a keyword", "模糊", "'; drop table data; --", {});
        row("10,000 characters", "模糊", QString(10000, QChar(u'谷')), {});
        row("pinyin without tone marks", "精确", "hegu", {"合谷 Hégǔ"});
        row("pinyin in capitals", "精确", "ZUSANLI", {"足三里 Zúsānlǐ"});
    }

    void search_keepsTheEntriesThatMatch()
    {
        QFETCH(QString, mode);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        StartedWindow window(QStringLiteral("small"));

        window.search(mode, typed);

        if (found.isEmpty()) {
            QCOMPARE(window.log.texts(), QStringList{NotFound});
            QCOMPARE(window.listedTitles(), AllTitles); // the table is still whole
        } else {
            QCOMPARE(window.log.texts(), QStringList());
            QCOMPARE(window.listedTitles(), found);
        }
        QCOMPARE(window.panel(0), Status(typed, found.size()));
        QCOMPARE(window.currentRow(), 0);
        QCOMPARE(keyword(window)->text(), typed);
        VerifyListLayout(window);
    }

    void search_emptyKeyword_asksForOne_changesNothing()
    {
        StartedWindow window(QStringLiteral("small"));
        window.search(QStringLiteral("精确"), QStringLiteral("关"));
        window.search(QStringLiteral("模糊"), QString());
        QCOMPARE(window.log.texts(), QStringList{QStringLiteral("请输入搜索关键词！")});
        QCOMPARE(window.listedTitles(), (QStringList{"内关 Nèiguān", "关元 Guānyuán"}));
        QCOMPARE(window.panel(0), Status(QStringLiteral("关"), 2));
    }

    void search_withoutData_showsTheDataLayersError_andGoesOn()
    {
        QTemporaryDir temporary;
        StartedWindow window(QStringLiteral("small"), FileWhereAFolderShouldBe(temporary));
        QCOMPARE(window.log.texts(), QStringList{StartUpFailure});

        window.search(QStringLiteral("精确"), QStringLiteral("关"));
        QCOMPARE(window.log.messages.size(), 2);
        QCOMPARE(window.log.messages.last().kind, MessageKind::Error);
        QVERIFY(!window.log.messages.last().text.isEmpty());
        QCOMPARE(window.panel(0), QString());
        window.search(QStringLiteral("精确"), QString());
        QCOMPARE(window.log.texts().last(), QStringLiteral("请输入搜索关键词！"));
    }

    void search_thenRefresh_bringsTheCountBack()
    {
        StartedWindow window(QStringLiteral("small"));
        window.search(QStringLiteral("精确"), QStringLiteral("头痛"));
        QCOMPARE(window.panel(0), Status(QStringLiteral("头痛"), 0));
        window.child<QPushButton>("Button_Refresh")->click();
        QCOMPARE(window.panel(0), CountText(6));
        QCOMPARE(keyword(window)->text(), QStringLiteral("头痛"));
    }

    void search_leavesTheEntryViewAlone()
    {
        StartedWindow window(QStringLiteral("small"));
        auto *memo = window.child<QPlainTextEdit>("Memo_Info");
        memo->setPlainText(QStringLiteral("正在看的条目"));
        window.search(QStringLiteral("模糊"), QStringLiteral("胃痛"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("正在看的条目"));
    }

    void enter_searchesOnlyOnceTheKeywordEditHadTheFocus()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        QLineEdit *edit = keyword(window);
        edit->setText(QStringLiteral("关"));

        window.grid()->setFocus();
        QTest::keyClick(window.grid(), Qt::Key_Return);
        QVERIFY(!searchButton(window)->isDefault());
        QCOMPARE(window.panel(0), CountText(6));

        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(edit->hasFocus());
        QVERIFY(searchButton(window)->isDefault());
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(window.panel(0), Status(QStringLiteral("关"), 2));

        // From then on Enter in another control that leaves it unused searches too.
        edit->setText(QStringLiteral("合谷"));
        auto *mode = window.child<QComboBox>("ComboBox1");
        mode->setFocus();
        QTest::keyClick(mode, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(window.panel(0), Status(QStringLiteral("合谷"), 1));
        QCOMPARE(window.log.texts(), QStringList());
    }

    void enter_onAFocusedButton_clicksThatButton_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("searchIsDefault");
        for (const char *name : {"Button_Search", "Button_Refresh", "Button_Copy", "Button_Web", "Button_Updata",
                                 "Button_Close", "Button1", "Button9"}) {
            QTest::addRow("%s, before the keyword edit had the focus", name) << QString::fromLatin1(name) << false;
            QTest::addRow("%s, with 搜索 the default button", name) << QString::fromLatin1(name) << true;
        }
    }
    void enter_onAFocusedButton_clicksThatButton()
    {
        QFETCH(QString, name);
        QFETCH(bool, searchIsDefault);
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showActive());
        if (searchIsDefault) {
            keyword(window)->setFocus();
            QVERIFY(searchButton(window)->isDefault());
        }
        auto *button = window.child<QPushButton>(qPrintable(name));
        auto *pages = window.child<QTabWidget>("PageControl1");
        for (QWidget *w = button; w; w = w->parentWidget()) {
            if (pages->indexOf(w) >= 0)
                pages->setCurrentWidget(w);
        }
        button->setFocus();
        QVERIFY(button->hasFocus());

        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QSignalSpy searches(searchButton(window), &QAbstractButton::clicked);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicks.count(), 1);
        if (button != searchButton(window))
            QCOMPARE(searches.count(), 0);
    }

    void doubleClick_emptiesTheKeywordOnly()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showExposed());
        window.search(QStringLiteral("精确"), QStringLiteral("关"));
        window.form().ADOQuery1.moveBy(1);

        QTest::mouseDClick(keyword(window), Qt::LeftButton);
        QCOMPARE(keyword(window)->text(), QString());
        QCOMPARE(window.listedTitles(), (QStringList{"内关 Nèiguān", "关元 Guānyuán"}));
        QCOMPARE(window.currentRow(), 1);
        QCOMPARE(window.panel(0), Status(QStringLiteral("关"), 2));
        QCOMPARE(window.log.texts(), QStringList());
    }
};

ORVESSA_WINDOW_TEST_MAIN(SearchWindowTest)
#include "SearchWindowTest.moc"
