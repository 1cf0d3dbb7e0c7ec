// The program on its embedded edition: the count at start, searches a user
// of the reference makes (by name, indication, point code and in traditional
// characters), an entry read and copied section by section, and four entries
// shown with their own pictures (three JPEG, one GIF), each written to the
// build folder as a screenshot.

#include "EntryView.h"
#include "PicturePane.h"
#include "WindowHarness.h"
#include "orvessa/edition/EditionSource.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>

using namespace orvessa::app;

namespace {

// Where the build says the edition's pictures lie; initTestCase copies them from here.
const QString ShippedImages = QStringLiteral(ORVESSA_SHIPPED_IMAGES);

// The number the search status text reports.
int FoundCount(const QString &status)
{
    // Anchored at the end, so digits in the keyword are not taken for the count: "关于LI4的信息,共搜索到1条"
    // gives 1. A text that is no search status, such as "共375条信息", gives -1, which is neither 0
    // nor a hit.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("共搜索到(\\d+)条$")).match(status);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// 内容2 of the entry titled `title` in the edition's source, as plain UTF-8.
std::optional<std::string> SourceContent(const QString &title)
{
    // Reads entries one after another and stops at the first whose whole title matches.
    orvessa::edition::EditionSourceReader reader(ORVESSA_EDITION_SOURCE);
    while (const std::optional<orvessa::edition::SourceEntry> entry = reader.next())
        if (entry->title == title.toStdString())
            return entry->content;
    return std::nullopt;
}

} // namespace

class ShippedEditionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedWindow> window_;

    // False when the list does not hold the title.
    bool clickTitle(const QString &title) const
    {
        const int row = rowOfTitle(title);
        if (row < 0)
            return false;
        window_->clickCell(row);
        return true;
    }

    int rowOfTitle(const QString &title) const { return int(window_->listedTitles().indexOf(title)); }

private slots:
    void initTestCase()
    {
        // The entries' pictures lie in images/ beside the executable.
        const QString images = FreshPictureFolder();
        QVERIFY(!images.isEmpty());
        for (const QString &name : QDir(ShippedImages).entryList(QDir::Files))
            QVERIFY(QFile::copy(ShippedImages + QLatin1Char('/') + name, images + QLatin1Char('/') + name));

        window_ = std::make_unique<StartedWindow>(EmbeddedEdition());
        QVERIFY(window_->showExposed());
    }

    void cleanupTestCase() { window_.reset(); }

    void startup_listsEveryEntryOfTheEdition()
    {
        QVERIFY(window_->log.texts().isEmpty());
        QCOMPARE(window_->panel(0), QStringLiteral("共375条信息"));
        const QAbstractItemModel *model = window_->grid()->model();
        QCOMPARE(model->rowCount(), 375);
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("中府 Zhōngfǔ LU1"));
        QCOMPARE(model->index(374, 1).data().toString(), QStringLiteral("八风 Bāfēng EX-LE10"));
    }

    void search_byName_findsThePoint()
    {
        window_->search(QStringLiteral("精确"), QStringLiteral("合谷"));
        QCOMPARE(window_->panel(0), QStringLiteral("关于合谷的信息,共搜索到1条"));
        QCOMPARE(rowOfTitle(QStringLiteral("合谷 Hégǔ LI4")), 0);
        window_->search(QStringLiteral("精确"), QStringLiteral("hegu"));
        QCOMPARE(rowOfTitle(QStringLiteral("合谷 Hégǔ LI4")), 0);
    }

    // A code finds its point in either mode and any case, and, as a substring,
    // every longer code that holds it.
    void search_byCode_findsThePoint_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("LI4, 精确") << QStringLiteral("精确") << QStringLiteral("LI4") << QStringList{"合谷 Hégǔ LI4"};
        QTest::newRow("li4, 精确") << QStringLiteral("精确") << QStringLiteral("li4") << QStringList{"合谷 Hégǔ LI4"};
        QTest::newRow("li4, 模糊") << QStringLiteral("模糊") << QStringLiteral("li4") << QStringList{"合谷 Hégǔ LI4"};
        QTest::newRow("ST36, 精确") << QStringLiteral("精确") << QStringLiteral("ST36")
                                    << QStringList{"足三里 Zúsānlǐ ST36"};
        QTest::newRow("ST36, 模糊") << QStringLiteral("模糊") << QStringLiteral("ST36")
                                    << QStringList{"足三里 Zúsānlǐ ST36"};
        QTest::newRow("ex-hn3, 精确") << QStringLiteral("精确") << QStringLiteral("ex-hn3")
                                      << QStringList{"印堂 Yìntáng EX-HN3"};
        QTest::newRow("ex-hn3, 模糊") << QStringLiteral("模糊") << QStringLiteral("ex-hn3")
                                      << QStringList{"印堂 Yìntáng EX-HN3"};
        QTest::newRow("full-width ＧＶ２０")
            << QStringLiteral("精确") << QStringLiteral("ＧＶ２０") << QStringList{"百会 Bǎihuì GV20"};
        QStringList li1 = {"商阳 Shāngyáng LI1"};
        for (const char *title : {"手三里 Shǒusānlǐ LI10", "曲池 Qūchí LI11", "肘髎 Zhǒuliáo LI12",
                                  "手五里 Shǒuwǔlǐ LI13", "臂臑 Bìnào LI14", "肩髃 Jiānyú LI15", "巨骨 Jùgǔ LI16",
                                  "天鼎 Tiāndǐng LI17", "扶突 Fútū LI18", "口禾髎 Kǒuhéliáo LI19"})
            li1.append(QString::fromUtf8(title));
        QTest::newRow("LI1 and LI10 to LI19") << QStringLiteral("精确") << QStringLiteral("LI1") << li1;
    }
    void search_byCode_findsThePoint()
    {
        QFETCH(QString, mode);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        window_->log.messages.clear();
        window_->search(mode, typed);
        QVERIFY(window_->log.texts().isEmpty());
        QCOMPARE(window_->listedTitles(), found);
    }

    // The codes of the other numbering systems and the points' other names,
    // as practitioners and older books write them, hyphenated codes, pinyin
    // typed without its marks and symptoms in everyday words find the point
    // in 模糊 mode, in any case; 精确 reads the titles alone and finds none of
    // them.
    void search_byOtherCodeOrName_findsThePoint_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        // clang-format off
        const std::pair<const char *, const char *> cases[] = {
            {"LV3",   "太冲 Tàichōng LR3"},   {"Liv3",  "太冲 Tàichōng LR3"},   {"liv3", "太冲 Tàichōng LR3"},
            {"Du20",  "百会 Bǎihuì GV20"},    {"DU20",  "百会 Bǎihuì GV20"},    {"Ren17", "膻中 Dànzhōng CV17"},
            {"SJ5",   "外关 Wàiguān TE5"},    {"TH5",   "外关 Wàiguān TE5"},    {"UB40", "委中 Wěizhōng BL40"},
            {"P6",    "内关 Nèiguān PC6"},    {"K3",    "太溪 Tàixī KI3"},      {"H7",   "神门 Shénmén HT7"},
            {"人中",  "水沟 Shuǐgōu GV26"},   {"绝骨",  "悬钟 Xuánzhōng GB39"}, {"GV29", "印堂 Yìntáng EX-HN3"},
            {"膏肓俞", "膏肓 Gāohuāng BL43"}, {"禾髎",  "口禾髎 Kǒuhéliáo LI19"},
            // codes as English textbooks hyphenate them, and the other letters in use
            {"ST-36", "足三里 Zúsānlǐ ST36"}, {"LI-4",  "合谷 Hégǔ LI4"},       {"SP-6", "三阴交 Sānyīnjiāo SP6"},
            {"GV-20", "百会 Bǎihuì GV20"},    {"TB5",   "外关 Wàiguān TE5"},    {"TW5",  "外关 Wàiguān TE5"},
            {"RN12",  "中脘 Zhōngwǎn CV12"},  {"Pe6",   "内关 Nèiguān PC6"},    {"HC6",  "内关 Nèiguān PC6"},
            {"LR-3",  "太冲 Tàichōng LR3"},
            // pinyin without its apostrophe, ü as v (as u the title holds it already)
            {"fuai", "腹哀 Fù'āi SP16"}, {"zhonglvshu", "中膂俞 Zhōnglǚshū BL29"},
            // the names people call them by
            {"虎口", "合谷 Hégǔ LI4"},   {"眉心", "印堂 Yìntáng EX-HN3"},      {"外膝眼", "犊鼻 Dúbí ST35"},
            {"丹田", "关元 Guānyuán CV4"}, {"丹田", "石门 Shímén CV5"},      {"华佗夹脊", "夹脊 Jiájǐ EX-B2"},
            {"百劳", "大椎 Dàzhuī GV14"},
            // symptoms as they are said
            {"恶心", "内关 Nèiguān PC6"}, {"急救", "水沟 Shuǐgōu GV26"}, {"哮喘", "肺俞 Fèishū BL13"},
            {"哮喘", "列缺 Lièquē LU7"},  {"哮喘", "膻中 Dànzhōng CV17"},
        };
        // clang-format on
        for (const auto &[typed, title] : cases)
            QTest::addRow("%s: %s", typed, title) << QString::fromUtf8(typed) << QString::fromUtf8(title);
    }
    void search_byOtherCodeOrName_findsThePoint()
    {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        window_->log.messages.clear();
        window_->search(QStringLiteral("模糊"), typed);
        QVERIFY(window_->log.texts().isEmpty());
        QVERIFY2(window_->listedTitles().contains(title), qPrintable(window_->listedTitles().join(u',')));

        if (title.contains(typed, Qt::CaseInsensitive))
            return;
        window_->search(QStringLiteral("精确"), typed);
        // Nothing found brings the whole list back; "P6" finds SP6 by its title.
        QVERIFY2(FoundCount(window_->panel(0)) == 0 || !window_->listedTitles().contains(title),
                 qPrintable(window_->panel(0)));
    }

    // Traditional characters find what their simplified forms find.
    void search_inTraditionalCharacters_findsAsSimplifiedDoes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("traditional");
        QTest::addColumn<QString>("simplified");
        QTest::newRow("頭痛, 模糊") << QStringLiteral("模糊") << QStringLiteral("頭痛") << QStringLiteral("头痛");
        QTest::newRow("魚際") << QStringLiteral("精确") << QStringLiteral("魚際") << QStringLiteral("鱼际");
        QTest::newRow("足三裏") << QStringLiteral("精确") << QStringLiteral("足三裏") << QStringLiteral("足三里");
        QTest::newRow("風池穴, 模糊") << QStringLiteral("模糊") << QStringLiteral("風池穴") << QStringLiteral("风池");
    }
    void search_inTraditionalCharacters_findsAsSimplifiedDoes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, traditional);
        QFETCH(QString, simplified);
        window_->log.messages.clear();
        window_->search(mode, simplified);
        const QStringList expected = window_->listedTitles();
        QVERIFY(FoundCount(window_->panel(0)) > 0);
        window_->search(mode, traditional);
        QVERIFY(window_->log.texts().isEmpty());
        QCOMPARE(window_->listedTitles(), expected);
        QCOMPARE(window_->panel(0), QStringLiteral("关于%1的信息,共搜索到%2条").arg(traditional).arg(expected.size()));
    }

    // 合谷 read as a practitioner reads it: each section on a line of its own,
    // the indications item by item, in the memo and in what Copy hands on.
    void entry_readsSectionBySection_inTheMemoAndTheCopy()
    {
        window_->child<QPushButton>("Button_Refresh")->click();
        QVERIFY(clickTitle(QStringLiteral("合谷 Hégǔ LI4")));
        const QString shown = window_->child<QPlainTextEdit>("Memo_Info")->toPlainText();
        window_->log.messages.clear();
        window_->child<QPushButton>("Button_Copy")->click();
        QCOMPARE(window_->log.texts(), QStringList{QStringLiteral("该信息已经拷贝到剪切板.")});
        const QString copied = QGuiApplication::clipboard()->text();

        // 合谷 has both optional sections: how to find it, and its caution.
        const QStringList headings =
            QStringLiteral("【穴名】 【经属】 【定位】 【取穴】 【解剖】 【主治】 【刺灸法】 【注意】").split(u' ');
        for (const QString &text : {shown, copied}) {
            QVERIFY2(!text.contains(u'\r') && !text.contains(QStringLiteral("<br>")), qPrintable(text.left(80)));
            const QStringList lines = text.split(u'\n');
            int next = 0;
            for (const QString &line : lines) {
                if (next < headings.size() && line.startsWith(headings[next]))
                    ++next;
                else
                    QVERIFY2(QRegularExpression(QStringLiteral("^[①-⑳]")).match(line).hasMatch(), qPrintable(line));
            }
            QCOMPARE(next, headings.size());
            QCOMPARE(lines.first(), QStringLiteral("【穴名】合谷（LI4），又名虎口"));
            QVERIFY2(lines.contains(QStringLiteral("【经属】手阳明大肠经；原穴")), qPrintable(text));
            QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^[②-⑳]"))).size() >= 2, qPrintable(text));
        }
        QCOMPARE(copied, shown);
    }

    // 合谷 shows its source's text character for character, once taken to the
    // edition's code page, 936, and back, its "<br>" aside; on Windows whatever
    // the system's ANSI code page (the Windows tests run under 936 and 1252).
    void entry_showsItsSourceTextUnchanged()
    {
        const std::optional<std::string> source = SourceContent(QStringLiteral("合谷 Hégǔ LI4"));
        QVERIFY(source);
        window_->child<QPushButton>("Button_Refresh")->click();
        QVERIFY(clickTitle(QStringLiteral("合谷 Hégǔ LI4")));
        const QString expected = QString::fromStdString(*source)
                                     .remove(QStringLiteral("<br>"))
                                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(WholeText(*window_->child<QPlainTextEdit>("Memo_Info")), expected);
    }

    void search_byIndication_fuzzyFindsMoreThanExact()
    {
        window_->log.messages.clear();
        window_->search(QStringLiteral("精确"), QStringLiteral("头痛"));
        const int exact = FoundCount(window_->panel(0));
        window_->search(QStringLiteral("模糊"), QStringLiteral("头痛"));
        const int fuzzy = FoundCount(window_->panel(0));
        QVERIFY2(exact >= 0 && fuzzy > exact + 10,
                 qPrintable(QStringLiteral("exact %1, fuzzy %2").arg(exact).arg(fuzzy)));
        QVERIFY(rowOfTitle(QStringLiteral("百会 Bǎihuì GV20")) >= 0);
        window_->child<QPushButton>("Button_Refresh")->click();
        QCOMPARE(window_->panel(0), QStringLiteral("共375条信息"));
    }

    void entries_showTheirTextAndPicture_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("picture");
        QTest::newRow("JPEG, hand") << QStringLiteral("合谷 Hégǔ LI4") << QStringLiteral("【穴名】合谷（LI4）")
                                    << QStringLiteral("LI4.jpg");
        QTest::newRow("JPEG, leg") << QStringLiteral("足三里 Zúsānlǐ ST36") << QStringLiteral("【穴名】足三里（ST36）")
                                   << QStringLiteral("ST36.jpg");
        QTest::newRow("JPEG, side of the trunk")
            << QStringLiteral("京门 Jīngmén GB25") << QStringLiteral("【穴名】京门（GB25）")
            << QStringLiteral("GB25.jpg");
        QTest::newRow("GIF, abdomen") << QStringLiteral("中脘 Zhōngwǎn CV12") << QStringLiteral("【穴名】中脘（CV12）")
                                      << QStringLiteral("CV12.gif");
    }
    void entries_showTheirTextAndPicture()
    {
        QFETCH(QString, title);
        QFETCH(QString, heading);
        QFETCH(QString, picture);
        QVERIFY2(clickTitle(title), qPrintable(title));

        const QString text = window_->child<QPlainTextEdit>("Memo_Info")->toPlainText();
        QVERIFY2(text.startsWith(heading), qPrintable(text.left(40)));
        QVERIFY(text.contains(QStringLiteral("【刺灸法】")));
        QVERIFY(!text.contains(QStringLiteral("<br>")));
        auto *pane = window_->child<PicturePane>("WebBrowser1");
        QCOMPARE(QFileInfo(pane->location()).fileName(), picture);
        QVERIFY(!pane->currentFrame().isNull());

        const QImage shot = Form1->grab().toImage();
        const QString path =
            QStringLiteral(ORVESSA_SCREENSHOT_DIR "/orvessa-entry-%1.png").arg(QFileInfo(picture).baseName());
        QVERIFY2(shot.save(path), qPrintable(path));
    }
};

ORVESSA_WINDOW_TEST_MAIN(ShippedEditionTest)
#include "ShippedEditionTest.moc"
