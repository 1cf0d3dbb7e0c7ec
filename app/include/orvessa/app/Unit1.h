#pragma once
// The main window: its components as Unit1.ui defines them, start-up, the
// entry list and shutdown. The handlers of search, the entry view and the
// links are methods of this same class.

#include "orvessa/app/DataSourceModel.h"
#include "orvessa/process/RunningCopy.h"
#include "orvessa/app/SkinData.h"
#include "orvessa/process/WorkingFile.h"
#include "orvessa/data/Connection.h"
#include "orvessa/data/Query.h"

#include <QIcon>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

namespace Ui {
class TForm1;
}

// Where start-up takes the database from and where it writes the working
// copy. The program starts on the embedded edition in WorkingDatabaseFolder();
// tests start the window on a fixture in a folder of their own.
struct DatabaseSource {
    QString resourceName = QStringLiteral("_");
    QString resourceType = QStringLiteral("mdb");
    std::function<QString()> workingFolder = orvessa::process::WorkingDatabaseFolder;
};

// A handler of the grid's events, as (watched object, event) -> consumed.
using TWndMethod = std::function<bool(QObject *, QEvent *)>;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(DatabaseSource source = {}, QWidget *parent = nullptr);
    ~TForm1() override;

    // As the window definition gives it, in pixels at 100 %.
    static constexpr QSize ClientSize{665, 656};

    // The components without a place on the screen.
    orvessa::data::Connection ADOConnection1;
    orvessa::data::Query ADOTable1; // configured for table "data"; never opened
    orvessa::data::Query ADOQuery1;
    orvessa::app::DataSourceModel DataSource1;
    orvessa::app::SkinData SkinData1;

    void FormCreate();
    void FormClose();
    // Start-up found another running copy holding the working file, and that
    // copy brought its own window forward: this one is never to be shown.
    bool handedOver() const { return handedOver_; }
    // Another running copy holds the working file, whether or not it
    // answered: this window is never to be shown.
    bool anotherCopyRuns() const { return anotherCopyRuns_; }
    void Button_SearchClick();
    void Button_RefreshClick();
    void Button_CopyClick();
    void Button_WebClick();
    void Button_UpdataClick();
    void Button_CloseClick();
    void DBGrid1CellClick();
    void Label3Click();
    void searchkeywordDblClick();
    void Label15Click();
    void searchkeywordEnter();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString workingDatabasePath() const;
    // Closes ADOQuery1, gives it `text` with every `?` bound to `pattern`, opens it.
    void openQuery(const char *text, int parameters = 0, const QString &pattern = {});
    void applyListLayout();
    void showDeploymentTexts();
    void openLinkOf(const QWidget *control);
    void showCountText();
    void hookGrid();
    std::array<QWidget *, 4> gridWindowParts() const;
    bool GridWindowProc(QObject *watched, QEvent *event);
    void keepSizeAndPlace();

    std::unique_ptr<Ui::TForm1> ui;
    DatabaseSource source_;
    orvessa::process::WorkingFile workingFile_;
    orvessa::process::RunningCopyListener runningCopy_;
    bool handedOver_ = false;
    bool anotherCopyRuns_ = false;
    TWndMethod OldGridWnd;
};

// The one window and the product title its caption is built from.
extern TForm1 *Form1;
extern QString ProductTitle;

// Creates the main window into Form1, which is set before construction
// begins, so that it is valid inside FormCreate.
void CreateForm1(DatabaseSource source = {});

// "共N条信息": the count text of the status bar's panel 0.
QString CountText(int count);

// The window's icon for a desktop at `scale` (1 for 100 %).
QIcon ProgramIcon(qreal scale);

// The banner for its place of `size` on a desktop at `scale`.
QPixmap BannerPixmap(QSize size, qreal scale);
