// The window on a screen scaled by QT_SCALE_FACTOR, one run per common scale
// (Qt takes the factor as the application starts): the whole window scales as
// one, every text fits its component as it does at 100 %, and the banner, the
// icon and the pictures come from their twice-size files above 100 %. The
// runs at 100 % and 200 % write screenshots to the build folder.

#include "PicturePane.h"
#include "ProcessMemory.h"
#include "TestPictures.h"
#include "WindowDefinition.h"
#include "WindowHarness.h"
#include "orvessa/app/ScreenScale.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>

using namespace orvessa::app;

namespace {

qreal Scale()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
}

QSize Scaled(QSize size, qreal scale)
{
    return (QSizeF(size) * scale).toSize();
}

// A text and the width it has to fit in, within its component.
struct Caption {
    QString where;
    QString text;
    QFont font;
    int width;
};

QList<Caption> CaptionsOf(StartedWindow &window)
{
    QList<Caption> captions;
    for (QPushButton *button : window.form().findChildren<QPushButton *>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const int width = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        captions.append({button->objectName(), button->text(), button->font(), width});
    }
    for (QLabel *label : window.form().findChildren<QLabel *>()) {
        if (!label->text().isEmpty() && label->pixmap().isNull())
            captions.append({label->objectName(), label->text(), label->font(), label->contentsRect().width()});
    }
    // A line edit keeps two pixels free on either side of its text.
    auto *version = window.child<QLineEdit>("Edit_SoftVer");
    captions.append({version->objectName(), version->text(), version->font(), version->contentsRect().width() - 4});
    auto *mode = window.child<QComboBox>("ComboBox1");
    QStyleOptionComboBox combo;
    combo.initFrom(mode);
    const int field =
        mode->style()->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxEditField, mode).width();
    for (int i = 0; i < mode->count(); ++i)
        captions.append({mode->objectName() + QString::number(i), mode->itemText(i), mode->font(), field});
    QTabBar *tabs = window.child<QTabWidget>("PageControl1")->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
        captions.append({tabs->tabText(i), tabs->tabText(i), tabs->font(), tabs->tabRect(i).width()});
    DBGrid *grid = window.grid();
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QString title = grid->model()->index(row, 1).data().toString();
        captions.append({title, title, grid->font(), grid->columnWidth(1)});
    }
    return captions;
}

} // namespace

class ScaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The small fixture's first entry, 合谷, with the edition's own picture and its twice-size one.
        const QString images = FreshPictureFolder();
        QVERIFY(!images.isEmpty());
        for (const char *name : {"LI4.jpg", "LI4@2x.jpg"})
            QVERIFY(QFile::copy(QStringLiteral(ORVESSA_SHIPPED_IMAGES "/") + QLatin1String(name),
                                images + u'/' + QLatin1String(name)));
    }

    void window_scalesAsOne_everyComponentAtItsPlaceTimesTheScale()
    {
        const qreal scale = Scale();
        StartedWindow window(QStringLiteral("small"));
        TForm1 &form = window.form();
        QVERIFY(window.showExposed());
        QCOMPARE(form.devicePixelRatioF(), scale);
        QCOMPARE(form.grab().size(), Scaled(TForm1::ClientSize, scale));
        for (const Component &component : Components) {
            const QWidget *widget = window.child<QWidget>(component.name);
            // Its place in pixels at 100 %, drawn at the window's scale: in
            // device pixels the defined place times the scale.
            QCOMPARE(widget->geometry(), component.place);
            QCOMPARE(widget->devicePixelRatioF(), scale);
        }
        QCOMPARE(form.font().pixelSize(), 13);
        auto *status = window.child<StatusBar>("StatusBar1");
        QCOMPARE(status->panelWidth(0), 300);
        QCOMPARE(status->panelWidth(1), 150);
    }

    void texts_fitTheirComponents_asAt100Percent()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showExposed());
        QImage atOneHundred(1, 1, QImage::Format_RGB32);
        const QList<Caption> captions = CaptionsOf(window);
        QVERIFY(captions.size() > 20);
        for (const Caption &caption : captions) {
            const qreal here = QFontMetricsF(caption.font, &window.form()).horizontalAdvance(caption.text);
            const qreal base = QFontMetricsF(caption.font, &atOneHundred).horizontalAdvance(caption.text);
            QVERIFY2((here <= caption.width) == (base <= caption.width),
                     qPrintable(QStringLiteral("%1: %2 of %3").arg(caption.where).arg(here).arg(caption.width)));
        }
        // A row of the list holds its title's full height.
        DBGrid *grid = window.grid();
        QVERIFY(grid->rowHeight(0) >= QFontMetrics(grid->font(), grid).height());
    }

    void banner_andIcon_haveTheirTwiceSizeImagesAbove100Percent()
    {
        const qreal scale = Scale();
        StartedWindow window(QStringLiteral("small"));
        const QPixmap banner = window.child<QLabel>("Image1")->pixmap();
        QCOMPARE(banner.deviceIndependentSize().toSize(), QSize(665, 130));
        QCOMPARE(banner.size(), Scaled(QSize(665, 130), scale));
        // The largest icon the window manager can take above 100 %: twice the
        // largest of the definition.
        QCOMPARE(window.form().windowIcon().availableSizes().contains(QSize(128, 128)), scale > 1);
    }

    void picturePane_showsTheTwiceSizeFileAbove100Percent_atThePicturesOwnSize()
    {
        const qreal scale = Scale();
        QTemporaryDir folder;
        const QString picture = WritePicture(folder.filePath(QStringLiteral("P.jpg")), QSize(40, 30), Qt::red);
        WritePicture(folder.filePath(QStringLiteral("P@2x.jpg")), QSize(80, 60), Qt::blue);
        const QString alone = WritePicture(folder.filePath(QStringLiteral("Q.png")), QSize(40, 30), Qt::red);
        PicturePane pane;
        pane.resize(470, 289);
        QCOMPARE(pane.devicePixelRatioF(), scale);

        QVERIFY(pane.Navigate(picture));
        QCOMPARE(pane.location(), picture);
        QCOMPARE(pane.pictureRect().size(), QSize(40, 30));
        const bool sharp = scale > 1;
        QCOMPARE(pane.currentFrame().size(), sharp ? QSize(80, 60) : QSize(40, 30));
        QCOMPARE(QColor(pane.currentFrame().pixel(5, 5)).blue() > 200, sharp);

        // Without a twice-size file the picture itself is shown.
        QVERIFY(pane.Navigate(alone));
        QCOMPARE(pane.currentFrame().size(), QSize(40, 30));
        QCOMPARE(pane.pictureRect().size(), QSize(40, 30));
    }

    // Drawn larger than its own pixels, as a picture without its twice-size
    // file is above 100 %, an animation's frames are scaled as they are
    // painted: kept scaled, they would hold up to four times the bytes the
    // picture's bounds allow.
    void picturePane_animationDrawnLarger_keepsNoScaledFrames()
    {
        if (FreedMemoryKeptAside)
            QSKIP("freed memory is kept aside by AddressSanitizer");
        QTemporaryDir folder;
        // 60 frames of 460 x 280, 31 MB decoded, each shown for 20 ms.
        const QString moving =
            WriteFile(folder.filePath(QStringLiteral("M.gif")), OnePixelFramesGif({460, 280}, 60, 2));
        PicturePane pane;
        pane.resize(470, 289);
        QVERIFY(pane.Navigate(moving));
        pane.grab();
        const qint64 shownKb = ProcessMemoryKb("VmRSS:");
        for (QDeadlineTimer played(1500); !played.hasExpired(); QTest::qWait(5))
            pane.grab();
        const qint64 grownKb = ProcessMemoryKb("VmRSS:") - shownKb;
        QVERIFY2(grownKb < 16 * 1024, qPrintable(QString::number(grownKb) + " kB more once every frame was drawn"));
    }

    void screenshot_atThisScale_isWrittenToTheBuildFolder()
    {
        const int percent = qRound(Scale() * 100);
        if (percent != 100 && percent != 200)
            QSKIP("screenshots are kept at 100 % and 200 % only");
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showExposed());
        window.clickCell(HeGu);
        const QImage shot = window.form().grab().toImage();
        QCOMPARE(shot.size(), Scaled(TForm1::ClientSize, Scale()));
        const QString path = QStringLiteral(ORVESSA_SCREENSHOT_DIR "/orvessa-window-%1.png").arg(percent);
        QVERIFY2(shot.save(path), qPrintable(path));
        QVERIFY(window.log.texts().isEmpty());
    }
};

ORVESSA_WINDOW_TEST_MAIN(ScaleTest)
#include "ScaleTest.moc"
