// The skin in every state of the controls it draws: each text readable on its
// background (contrast of at least 4.5:1, 3:1 while disabled), keyboard focus
// plainly visible on the buttons, the list, the edits and the drop-down, and
// the open drop-down's highlighted item readable. A screenshot of the window
// with the drop-down open goes to the build folder.

#include "WindowHarness.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>
#include <functional>

using namespace orvessa::app;

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb colour)
{
    return 0.2126 * Linear(qRed(colour)) + 0.7152 * Linear(qGreen(colour)) + 0.0722 * Linear(qBlue(colour));
}

// WCAG's contrast ratio, 1 to 21.
double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in `area` of `image`: the background is the
// colour most of the area has, the text the colour there that stands out
// most from it (the core of a glyph, past its smoothed edge).
double TextContrast(const QImage &image, const QRect &area)
{
    const QRect inside = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(it.key(), background));
    return best;
}

QImage Shot(QWidget *widget)
{
    QApplication::processEvents();
    return widget->grab().toImage();
}

// Pixels that a change of state turned into a colour of at least 3:1
// against what they were.
int ChangedPixels(const QImage &before, const QImage &after)
{
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            changed += Contrast(before.pixel(x, y), after.pixel(x, y)) >= 3.0;
    return changed;
}

} // namespace

class SkinTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StartedWindow> window_;

    template <class T>
    T *child(const char *name)
    {
        return window_->child<T>(name);
    }

    // Shows the window active, with nothing in a special state.
    void reset()
    {
        window_ = std::make_unique<StartedWindow>(QStringLiteral("small"));
        TForm1 &form = window_->form();
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        child<QLineEdit>("searchkeyword")->setText(QStringLiteral("合谷 Hégǔ"));
        child<QPlainTextEdit>("Memo_Info")->setPlainText(QStringLiteral("合谷 手背第一、二掌骨间"));
        child<QWidget>("WebBrowser1")->setFocus();
    }

private slots:
    void textContrast_inEveryState_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("state");
        const std::pair<const char *, QStringList> controls[] = {
            {"Button_Refresh", {"normal", "hover", "pressed", "focus", "disabled"}},
            {"Button_Close", {"normal", "hover", "pressed", "focus", "disabled"}},
            {"searchkeyword", {"normal", "hover", "focus", "disabled"}},
            {"Memo_Info", {"normal", "focus", "disabled"}},
            {"ComboBox1", {"normal", "hover", "focus", "disabled"}},
            {"DBGrid1", {"normal", "selected", "selected, focus", "disabled"}},
            {"PageControl1", {"normal", "hover"}},
            {"StatusBar1", {"normal"}},
            {"Label15", {"normal", "hover"}},
        };
        for (const auto &[name, states] : controls)
            for (const QString &state : states)
                QTest::addRow("%s %s", name, qPrintable(state)) << QString::fromLatin1(name) << state;
    }
    void textContrast_inEveryState()
    {
        QFETCH(QString, name);
        QFETCH(QString, state);
        reset();
        QWidget *widget = child<QWidget>(qPrintable(name));
        QWidget *shown = widget;
        QRect area = widget->rect();
        if (auto *grid = qobject_cast<DBGrid *>(widget)) {
            // A title cell: of the current row, the first, which is selected,
            // or of the next one.
            shown = grid->viewport();
            const int row = state.startsWith(QLatin1String("selected")) ? 0 : 1;
            area = grid->visualRect(grid->model()->index(row, 1)).intersected(shown->rect());
        } else if (auto *pages = qobject_cast<QTabWidget *>(widget)) {
            // An unselected page's tab, as the pointer finds it.
            shown = pages->tabBar();
            area = pages->tabBar()->tabRect(1);
        }
        if (state == QLatin1String("hover"))
            shown->setAttribute(Qt::WA_UnderMouse, true);
        else if (state == QLatin1String("pressed"))
            qobject_cast<QPushButton *>(widget)->setDown(true);
        else if (state.contains(QLatin1String("focus")))
            widget->setFocus();
        else if (state == QLatin1String("disabled"))
            widget->setEnabled(false);
        const double contrast = TextContrast(Shot(shown), area.adjusted(2, 2, -2, -2));
        const double least = state == QLatin1String("disabled") ? 3.0 : 4.5;
        QVERIFY2(contrast >= least, qPrintable(QStringLiteral("%1:1").arg(contrast, 0, 'f', 2)));
    }

    void keyboardFocus_isPlainlyVisible_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Button_Search", "Button_Close", "Button1", "searchkeyword", "Memo_Info", "DBGrid1",
                                 "ComboBox1", "Edit_SoftVer"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void keyboardFocus_isPlainlyVisible()
    {
        QFETCH(QString, name);
        reset();
        QWidget *widget = child<QWidget>(qPrintable(name));
        auto *pages = child<QTabWidget>("PageControl1");
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (pages->indexOf(w) >= 0)
                pages->setCurrentWidget(w);
        }
        child<QWidget>("Button_Web")->setFocus();
        const QImage without = Shot(widget);
        widget->setFocus();
        QVERIFY(widget->hasFocus());
        const QImage with = Shot(widget);
        // At least a closed ring around the control changes plainly: the
        // ring one pixel in from its edge, as the outermost one lies on a
        // border that is dark already.
        const int ring = 2 * (widget->width() + widget->height()) - 12;
        QVERIFY2(ChangedPixels(without, with) >= ring,
                 qPrintable(QStringLiteral("%1 of %2").arg(ChangedPixels(without, with)).arg(ring)));
    }

    void dropDown_highlightedItemReadable_screenshotWritten()
    {
        reset();
        auto *mode = child<QComboBox>("ComboBox1");
        mode->setFocus();
        mode->showPopup();
        QAbstractItemView *list = mode->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        for (int item = 0; item < mode->count(); ++item) {
            list->setCurrentIndex(mode->model()->index(item, 0));
            const QImage popup = Shot(list->viewport());
            const QRect itemArea = list->visualRect(mode->model()->index(item, 0)).adjusted(1, 1, -1, -1);
            const double contrast = TextContrast(popup, itemArea);
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("item %1 highlighted: %2:1").arg(item).arg(contrast)));
            const int other = 1 - item;
            const double plain =
                TextContrast(popup, list->visualRect(mode->model()->index(other, 0)).adjusted(1, 1, -1, -1));
            QVERIFY2(plain >= 4.5, qPrintable(QStringLiteral("item %1 plain: %2:1").arg(other).arg(plain)));
        }

        // The window with the list open over it, as the user sees it.
        TForm1 &form = window_->form();
        QImage shot = Shot(&form);
        QPainter painter(&shot);
        painter.drawImage(form.mapFromGlobal(list->window()->mapToGlobal(QPoint())), Shot(list->window()));
        painter.end();
        const QString path = QStringLiteral(ORVESSA_SCREENSHOT_DIR "/orvessa-dropdown.png");
        QVERIFY2(shot.save(path), qPrintable(path));
        mode->hidePopup();
    }

    void cleanup() { window_.reset(); }
};

ORVESSA_WINDOW_TEST_MAIN(SkinTest)
#include "SkinTest.moc"
