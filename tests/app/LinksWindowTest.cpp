// The fourteen online links as the browser receives them, and the About page
// with the other deployment texts.

#include "Typing.h"
#include "WindowHarness.h"
#include "orvessa_settings.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUrl>

using namespace orvessa::app;

namespace {

struct Link {
    const char *control;
    int page; // of PageControl1 that shows it; -1: the window's bottom row
    const char *joiner;
};

const Link Links[] = {
    {"Button_Web", -1, "?qq="}, {"Button_Updata", -1, "?qq="}, {"Label3", 2, "?qq="},  {"Label15", -1, "?qq="},
    {"Button1", 1, "&qq="},     {"Button2", 1, "?qq="},        {"Button3", 1, "&qq="}, {"Button4", 1, "&qq="},
    {"Button5", 1, "?qq="},     {"Button6", 1, "?qq="},        {"Button7", 1, "?qq="}, {"Button8", 1, "?qq="},
    {"Button9", 1, "?qq="},     {"Button10", 1, "?qq="},
};

QString PageAddress(const char *control)
{
    for (const auto &entry : orvessa::settings::LinkAddresses)
        if (qstrcmp(entry.control, control) == 0)
            return QString::fromUtf8(entry.address);
    qFatal("no address for %s", control);
}

} // namespace

// Stands in for the browser: every address handed to it is kept.
class Browser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    Browser()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    ~Browser() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QStringList decoded() const
    {
        QStringList texts;
        for (const QUrl &url : opened)
            texts.append(QUrl::fromPercentEncoding(url.toEncoded()));
        return texts;
    }
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class LinksWindowTest : public QObject {
    Q_OBJECT

    // A click as the user gives it, with the control's page in front.
    static void click(StartedWindow &window, const Link &link)
    {
        if (link.page >= 0)
            window.child<QTabWidget>("PageControl1")->setCurrentIndex(link.page);
        auto *control = window.child<QWidget>(link.control);
        QVERIFY(control->isVisible());
        if (auto *button = qobject_cast<QPushButton *>(control))
            button->click();
        else
            QTest::mouseClick(control, Qt::LeftButton);
    }

private slots:
    void eachLink_opensItsPage_withJoinerTagAndVersion()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showExposed());
        Browser browser;
        for (const Link &link : Links) {
            browser.opened.clear();
            click(window, link);
            const QString expected = PageAddress(link.control) + link.joiner + "Orvessa1.2.20130120";
            QCOMPARE(browser.decoded(), QStringList{expected});
            QVERIFY(browser.opened.first().isValid());
        }
        QCOMPARE(window.log.texts(), QStringList());
    }

    void emptyVersion_endsInTheTag()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showExposed());
        Browser browser;
        window.child<QLineEdit>("Edit_SoftVer")->clear();
        click(window, Links[0]);
        click(window, Links[4]);
        QCOMPARE(browser.decoded(),
                 (QStringList{PageAddress("Button_Web") + "?qq=Orvessa", PageAddress("Button1") + "&qq=Orvessa"}));
    }

    void editedVersion_arrivesUnchanged_titleKeepsTheStartUpVersion()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showExposed());
        Browser browser;
        auto *version = window.child<QLineEdit>("Edit_SoftVer");
        window.child<QTabWidget>("PageControl1")->setCurrentIndex(2);
        version->setFocus();
        version->selectAll();
        // Chinese characters come from an input method, the rest from keys.
        QTest::keyClicks(version, QStringLiteral(" 2.0 "));
        CommitText(version, QStringLiteral("测试版"));
        QTest::keyClicks(version, QStringLiteral(" "));
        const QString typed = QStringLiteral(" 2.0 测试版 ");
        QCOMPARE(version->text(), typed);

        click(window, Links[0]);
        click(window, Links[6]);
        QCOMPARE(browser.decoded(), (QStringList{PageAddress("Button_Web") + "?qq=Orvessa" + typed,
                                                 PageAddress("Button3") + "&qq=Orvessa" + typed}));
        // Blanks and Chinese characters travel percent-encoded, as UTF-8.
        QVERIFY(browser.opened.first().toEncoded().endsWith("?qq=Orvessa%202.0%20%E6%B5%8B%E8%AF%95%E7%89%88%20"));
        QCOMPARE(window.form().windowTitle(), QStringLiteral("Orvessa 1.2.20130120"));
    }

    void twoClicks_openTwice()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showExposed());
        Browser browser;
        click(window, Links[1]);
        click(window, Links[1]);
        click(window, Links[3]);
        click(window, Links[3]);
        QCOMPARE(browser.opened.size(), 4);
        QCOMPARE(browser.opened[0], browser.opened[1]);
        QCOMPARE(browser.opened[2], browser.opened[3]);
    }

    void labelPressedButReleasedElsewhere_opensNothing()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showExposed());
        Browser browser;
        auto *partner = window.child<QLabel>("Label15");
        QTest::mousePress(partner, Qt::LeftButton);
        QTest::mouseRelease(partner, Qt::LeftButton, {}, QPoint(partner->width() + 20, 5));
        QTest::mouseClick(partner, Qt::RightButton);
        QVERIFY(browser.opened.isEmpty());
    }

    void aboutPage_andTheDeploymentTexts()
    {
        StartedWindow window(QStringLiteral("small"));
        using namespace orvessa::settings;
        QCOMPARE(window.child<QLabel>("Label1")->text(), QStringLiteral("软件名称：Orvessa"));
        QCOMPARE(window.child<QLabel>("Label2")->text(), QStringLiteral("软件版本："));
        QCOMPARE(window.child<QLineEdit>("Edit_SoftVer")->text(), QStringLiteral("1.2.20130120"));
        QCOMPARE(window.child<QLabel>("Label3")->text(), QStringLiteral("官方网站：Kelmora"));
        QCOMPARE(window.child<QLabel>("Label4")->text(),
                 QStringLiteral("联系方式：") + QString::fromUtf8(ContactEmail));
        QCOMPARE(window.child<QLabel>("Label15")->text(), QString::fromUtf8(PartnerSiteName));
        QCOMPARE(window.panel(1), QString::fromUtf8(ChatGroupsText));
        for (int i = 0; i < 10; ++i)
            QCOMPARE(window.child<QPushButton>(qPrintable(QStringLiteral("Button%1").arg(i + 1)))->text(),
                     QString::fromUtf8(TopicCaptions[i]));

        // The deployment texts fit their places in the window's font.
        for (const char *name : {"Label1", "Label2", "Label3", "Label4", "Label15"}) {
            auto *label = window.child<QLabel>(name);
            const int width = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(width <= label->width(),
                     qPrintable(QStringLiteral("%1: %2 > %3").arg(name).arg(width).arg(label->width())));
        }
        for (int i = 1; i <= 10; ++i) {
            auto *button = window.child<QPushButton>(qPrintable(QStringLiteral("Button%1").arg(i)));
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
        }
    }

    void aboutMemo_staysEmpty()
    {
        StartedWindow window(QStringLiteral("small"));
        QVERIFY(window.showExposed());
        Browser browser;
        auto *memo = window.child<QPlainTextEdit>("Memo1");
        QCOMPARE(memo->toPlainText(), QString());
        for (const Link &link : Links)
            click(window, link);
        window.child<QPushButton>("Button_Refresh")->click();
        QCOMPARE(memo->toPlainText(), QString());
    }
};

ORVESSA_WINDOW_TEST_MAIN(LinksWindowTest)
#include "LinksWindowTest.moc"
