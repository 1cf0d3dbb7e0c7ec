#include "Unit1.h"

#include "Application.h"
#include "MessageBox.h"
#include "WindowFont.h"
#include "res.h"
#include "ui_Unit1.h"

#include <QCloseEvent>
#include <QScreen>
#include <QWheelEvent>

#include <new>

TForm1 *Form1 = nullptr;
QString ProductTitle;

namespace {

const char ListQueryText[] = "Select 编号,标题,内容1,内容2,图片 from data";
const char DesignedQueryText[] = "Select * from data";

SkinSettings WindowSkin()
{
    using enum SkinControl;
    return {.active = true,
            .skinControls = {MainMenu, PopupMenu, Toolbar, Controlbar, Combo, CheckBox,
                             RadioButton, Progress, Scrollbar, Edit, Button, BitBtn,
                             SpeedButton, Spin, Panel, GroupBox, StatusBar, Tab, TrackBar,
                             SystemMenu}};
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(QPixmap(QStringLiteral(":/assets/icon-%1.png").arg(size)));
    return icon;
}

} // namespace

QString CountText(int count)
{
    return QStringLiteral("共%1条信息").arg(count);
}

void CreateForm1(DatabaseSource source)
{
    // As the window's components may refer to Form1 while FormCreate runs, it
    // is set to the window's storage before the construction begins.
    void *storage = ::operator new(sizeof(TForm1));
    Form1 = static_cast<TForm1 *>(storage);
    try {
        Form1 = new (storage) TForm1(std::move(source));
    } catch (...) {
        Form1 = nullptr;
        ::operator delete(storage);
        throw;
    }
}

TForm1::TForm1(DatabaseSource source, QWidget *parent)
    : QWidget(parent)
    , ADOTable1(ADOConnection1)
    , ADOQuery1(ADOConnection1)
    , DataSource1(ADOQuery1)
    , SkinData1(WindowSkin())
    , ui(std::make_unique<Ui::TForm1>())
    , source_(std::move(source))
{
    // The window's own settings come first: each set later would be passed
    // on to every component, which costs start-up time.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    setWindowIcon(ProgramIcon());
    SkinData1.apply(*this);
    ui->setupUi(this);
    move(screen()->availableVirtualGeometry().center() - rect().center());

    ADOTable1.addText(DesignedQueryText);
    ADOQuery1.addText(DesignedQueryText);
    ui->DBGrid1->setDataSource(&DataSource1);

    connect(ui->Button_Refresh, &QPushButton::clicked, this, Handler(this, &TForm1::Button_RefreshClick));
    connect(ui->Button_Close, &QPushButton::clicked, this, Handler(this, &TForm1::Button_CloseClick));

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    try {
        ProductTitle = QStringLiteral("Orvessa");
        setWindowTitle(ProductTitle + u' ' + ui->Edit_SoftVer->text());
        DeleteWorkingDatabase(WorkingDatabasePath());
        ExtractResourceToFile(source_.resourceName, source_.resourceType, WorkingDatabasePath());
        workingFile_.acquire(WorkingDatabasePath());
        ADOConnection1.setConnectionString(WorkingConnectionString(WorkingDatabasePath()).toStdString());
        ADOQuery1.close();
        ADOQuery1.clearText();
        ADOQuery1.addText(DesignedQueryText);
        ADOQuery1.open();
        ShowCountText();
        // The click's handler itself, so that what it raises meets this guard.
        Button_RefreshClick();
        HookGrid();
    } catch (...) {
        ShowMessage(QStringLiteral("程序发生未知错误,请联系客服！"));
    }
}

void TForm1::FormClose()
{
    ADOConnection1.close();
    workingFile_.removeFile(WorkingDatabasePath());
}

void TForm1::Button_RefreshClick()
{
    ADOQuery1.close();
    ADOQuery1.clearText();
    ADOQuery1.addText(ListQueryText);
    ADOQuery1.open();
    ApplyListLayout();
    ShowCountText();
}

void TForm1::Button_CloseClick()
{
    close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    Handler(this, &TForm1::FormClose)();
    event->accept();
}

// Worked out afresh at each use: nothing holds the path between uses.
QString TForm1::WorkingDatabasePath() const
{
    return ::WorkingDatabasePath(source_.workingFolder());
}

// Shows the titles only: the number and the short text stay in the result
// (the entry view reads the row by position) but out of sight.
void TForm1::ApplyListLayout()
{
    ui->DBGrid1->setColumnHidden(0, true);
    ui->DBGrid1->setColumnHidden(2, true);
    ui->DBGrid1->setColumnWidth(1, 300);
}

void TForm1::ShowCountText()
{
    ui->StatusBar1->setPanelText(0, CountText(ADOQuery1.recordCount()));
}

void TForm1::HookGrid()
{
    // Until now the grid handled its events itself; an event filter that
    // returns false hands an event on to exactly that handling.
    OldGridWnd = [](QObject *, QEvent *) { return false; };
    ui->DBGrid1->installEventFilter(this);
    ui->DBGrid1->viewport()->installEventFilter(this);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (!OldGridWnd || (watched != ui->DBGrid1 && watched != ui->DBGrid1->viewport()))
        return QWidget::eventFilter(watched, event);
    try {
        return GridWindowProc(watched, event);
    } catch (...) {
        ShowException();
        return true;
    }
}

// One row per turn of the wheel, whatever its size: toward the user the next
// row, otherwise the previous one.
bool TForm1::GridWindowProc(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return OldGridWnd(watched, event);
    const auto *wheel = static_cast<const QWheelEvent *>(event);
    const QPoint delta = wheel->angleDelta();
    // A sideways tilt is no turn of the wheel: the grid scrolls as before.
    if (delta.y() == 0 && delta.x() != 0)
        return OldGridWnd(watched, event);
    // The start and end of a touchpad gesture carry no turn either.
    if (wheel->phase() == Qt::ScrollBegin || wheel->phase() == Qt::ScrollEnd)
        return true;
    DataSource1.dataSet().moveBy(delta.y() < 0 ? 1 : -1);
    return true;
}
