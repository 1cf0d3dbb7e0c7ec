// The program on its embedded edition: the count at start, searches a user
// of the reference makes, and three entries shown with their own pictures
// (two JPEG, one GIF), each written to the build folder as a screenshot.

#include "PicturePane.h"
#include "WindowHarness.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

const QString ShippedImages = QStringLiteral(ORVESSA_SHIPPED_IMAGES);

// The number the search status text reports.
int FoundCount(const QString &status) {
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("共搜索到(\\d+)条$")).match(status);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class ShippedEditionTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::unique_ptr<MessageLog> log_;

    template <class T> static T *child(const char *name) { return Form1->findChild<T *>(QString::fromLatin1(name)); }
    static QString panel0() { return child<StatusBar>("StatusBar1")->panelText(0); }

    static void search(const QString &mode, const QString &typed) {
        child<QComboBox>("ComboBox1")->setCurrentText(mode);
        child<QLineEdit>("searchkeyword")->setText(typed);
        child<QPushButton>("Button_Search")->click();
    }

    static int rowOfTitle(const QString &title) {
        const QAbstractItemModel *model = child<DBGrid>("DBGrid1")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 1).data().toString() == title)
                return row;
        return -1;
    }

private slots:
    void initTestCase() {
        // The entries' pictures lie in images/ beside the executable.
        const QString images = QCoreApplication::applicationDirPath() + QStringLiteral("/images");
        QDir(images).removeRecursively();
        QVERIFY(QDir().mkpath(images));
        for (const QString &name : QDir(ShippedImages).entryList(QDir::Files))
            QVERIFY(QFile::copy(ShippedImages + QLatin1Char('/') + name, images + QLatin1Char('/') + name));

        log_ = std::make_unique<MessageLog>();
        CreateForm1({.workingFolder = [this] { return folder_.path(); }});
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    void cleanupTestCase() {
        delete Form1;
        Form1 = nullptr;
        log_.reset();
    }

    void startup_listsEveryEntryOfTheEdition() {
        QVERIFY(log_->texts().isEmpty());
        QCOMPARE(panel0(), QStringLiteral("共375条信息"));
        const QAbstractItemModel *model = child<DBGrid>("DBGrid1")->model();
        QCOMPARE(model->rowCount(), 375);
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("中府 Zhōngfǔ"));
        QCOMPARE(model->index(374, 1).data().toString(), QStringLiteral("八风 Bāfēng"));
    }

    void search_byName_findsThePoint() {
        search(QStringLiteral("精确"), QStringLiteral("合谷"));
        QCOMPARE(panel0(), QStringLiteral("关于合谷的信息,共搜索到1条"));
        QCOMPARE(rowOfTitle(QStringLiteral("合谷 Hégǔ")), 0);
        search(QStringLiteral("精确"), QStringLiteral("hegu"));
        QCOMPARE(rowOfTitle(QStringLiteral("合谷 Hégǔ")), 0);
    }

    void search_byIndication_fuzzyFindsMoreThanExact() {
        log_->messages.clear();
        search(QStringLiteral("精确"), QStringLiteral("头痛"));
        const int exact = FoundCount(panel0());
        search(QStringLiteral("模糊"), QStringLiteral("头痛"));
        const int fuzzy = FoundCount(panel0());
        QVERIFY2(exact >= 0 && fuzzy > exact + 10, qPrintable(QStringLiteral("exact %1, fuzzy %2").arg(exact).arg(fuzzy)));
        QVERIFY(rowOfTitle(QStringLiteral("百会 Bǎihuì")) >= 0);
        child<QPushButton>("Button_Refresh")->click();
        QCOMPARE(panel0(), QStringLiteral("共375条信息"));
    }

    void entries_showTheirTextAndPicture_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("picture");
        QTest::newRow("JPEG, hand") << QStringLiteral("合谷 Hégǔ") << QStringLiteral("【穴名】合谷（LI4）") << QStringLiteral("LI4.jpg");
        QTest::newRow("JPEG, leg") << QStringLiteral("足三里 Zúsānlǐ") << QStringLiteral("【穴名】足三里（ST36）") << QStringLiteral("ST36.jpg");
        QTest::newRow("GIF, abdomen") << QStringLiteral("中脘 Zhōngwǎn") << QStringLiteral("【穴名】中脘（CV12）") << QStringLiteral("CV12.gif");
    }
    void entries_showTheirTextAndPicture() {
        QFETCH(QString, title);
        QFETCH(QString, heading);
        QFETCH(QString, picture);
        DBGrid *grid = child<DBGrid>("DBGrid1");
        const int row = rowOfTitle(title);
        QVERIFY(row >= 0);
        const QModelIndex index = grid->model()->index(row, 1);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());

        const QString text = child<QPlainTextEdit>("Memo_Info")->toPlainText();
        QVERIFY2(text.startsWith(heading), qPrintable(text.left(40)));
        QVERIFY(text.contains(QStringLiteral("【刺灸法】")));
        QVERIFY(!text.contains(QStringLiteral("<br>")));
        auto *pane = child<PicturePane>("WebBrowser1");
        QCOMPARE(QFileInfo(pane->location()).fileName(), picture);
        QVERIFY(!pane->currentFrame().isNull());

        const QImage shot = Form1->grab().toImage();
        const QString path = QStringLiteral(ORVESSA_SCREENSHOT_DIR "/orvessa-entry-%1.png").arg(QFileInfo(picture).baseName());
        QVERIFY2(shot.save(path), qPrintable(path));
    }
};

ORVESSA_WINDOW_TEST_MAIN(ShippedEditionTest)
#include "ShippedEditionTest.moc"
