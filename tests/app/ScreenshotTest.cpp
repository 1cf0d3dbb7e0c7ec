// Screenshots to look at, written to the build folder (CTest label
// "artifact"): the window as it starts, and each of its three pages, the
// first showing an entry with its shipped picture.

#include "WindowHarness.h"

#include <QFile>
#include <QTabWidget>

using namespace orvessa::app;

class ScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The small fixture's first entry, 合谷, with the edition's own picture.
        const QString images = FreshPictureFolder();
        QVERIFY(!images.isEmpty());
        QVERIFY(QFile::copy(QStringLiteral(ORVESSA_SHIPPED_IMAGES "/LI4.jpg"), images + QStringLiteral("/LI4.jpg")));
    }

    void screenshot_atStart_isWrittenToTheBuildFolder()
    {
        StartedWindow window;
        QVERIFY(window.showExposed());
        const QImage shot = window.form().grab().toImage();
        QCOMPARE(shot.size(), QSize(665, 656));
        QVERIFY(shot.save(QStringLiteral(ORVESSA_SCREENSHOT_DIR "/orvessa-window.png")));
    }

    void screenshots_ofTheThreePages_areWrittenToTheBuildFolder()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showExposed());
        window.clickCell(HeGu);

        auto *pages = window.child<QTabWidget>("PageControl1");
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            const QImage shot = window.form().grab().toImage();
            QCOMPARE(shot.size(), QSize(665, 656));
            const QString path = QStringLiteral(ORVESSA_SCREENSHOT_DIR "/orvessa-page%1.png").arg(page + 1);
            QVERIFY2(shot.save(path), qPrintable(path));
        }
        QVERIFY(window.log.texts().isEmpty());
    }
};

ORVESSA_WINDOW_TEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
