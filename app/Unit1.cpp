#include "orvessa/app/Unit1.h"

#include "CtrlTabFocus.h"
#include "EntryView.h"
#include "KeywordSearch.h"
#include "MessageBox.h"
#include "OnlineLinks.h"
#include "ScaledPicture.h"
#include "WindowFont.h"
#include "orvessa/app/Application.h"
#include "orvessa/app/ScreenScale.h"
#include "orvessa/app/StartupTrace.h"
#include "orvessa/process/TerminationSignals.h"
#include "orvessa_settings.h"
#include "res.h"
#include "ui_Unit1.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QResource>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <span>

using namespace orvessa::app;
using namespace orvessa::process;

TForm1 *Form1 = nullptr;
QString ProductTitle;

namespace {

const char ListQueryText[] = "Select 编号,标题,内容1,内容2,图片 from data";
const char DesignedQueryText[] = "Select * from data";

SkinSettings WindowSkin()
{
    using enum SkinControl;
    return {.active = true,
            .skinControls = {MainMenu, PopupMenu, Toolbar,   Controlbar, Combo,    CheckBox,    RadioButton,
                             Progress, Scrollbar, Edit,      Button,     BitBtn,   SpeedButton, Spin,
                             Panel,    GroupBox,  StatusBar, Tab,        TrackBar, SystemMenu}};
}

// The events the window's components raise, under the names the window's
// definition gives them.
enum class Event {
    OnClick,
    OnCellClick,
    OnDblClick,
    OnEnter,    // the keyboard focus enters
    OnEnterKey, // Enter on a row: beyond the definition, the keyboard's way to open an entry
};

struct EventBinding {
    QWidget *(*component)(const Ui::TForm1 &);
    Event event;
    void (TForm1::*handler)();
};

// A component of the form by its member: one renamed in Unit1.ui leaves its
// binding below uncompiled, where a name looked up at run time would find
// nothing.
template <auto member>
QWidget *Component(const Ui::TForm1 &form)
{
    return form.*member;
}

// The window's event bindings, as its definition gives them. The buttons and
// the grid report theirs by signals; the window's event filter sees the rest.
using enum Event;
// clang-format off
constexpr EventBinding EventBindings[] = {
    {Component<&Ui::TForm1::Button_Close>,   OnClick,     &TForm1::Button_CloseClick},
    {Component<&Ui::TForm1::Button_Refresh>, OnClick,     &TForm1::Button_RefreshClick},
    {Component<&Ui::TForm1::Button_Search>,  OnClick,     &TForm1::Button_SearchClick},
    {Component<&Ui::TForm1::searchkeyword>,  OnDblClick,  &TForm1::searchkeywordDblClick},
    {Component<&Ui::TForm1::searchkeyword>,  OnEnter,     &TForm1::searchkeywordEnter},
    {Component<&Ui::TForm1::DBGrid1>,        OnCellClick, &TForm1::DBGrid1CellClick},
    {Component<&Ui::TForm1::DBGrid1>,        OnEnterKey,  &TForm1::DBGrid1CellClick},
    {Component<&Ui::TForm1::Button_Copy>,    OnClick,     &TForm1::Button_CopyClick},
    {Component<&Ui::TForm1::Button_Web>,     OnClick,     &TForm1::Button_WebClick},
    {Component<&Ui::TForm1::Button_Updata>,  OnClick,     &TForm1::Button_UpdataClick},
    {Component<&Ui::TForm1::Button1>,        OnClick,     &TForm1::Button1Click},
    {Component<&Ui::TForm1::Button2>,        OnClick,     &TForm1::Button2Click},
    {Component<&Ui::TForm1::Button3>,        OnClick,     &TForm1::Button3Click},
    {Component<&Ui::TForm1::Button4>,        OnClick,     &TForm1::Button4Click},
    {Component<&Ui::TForm1::Button5>,        OnClick,     &TForm1::Button5Click},
    {Component<&Ui::TForm1::Button6>,        OnClick,     &TForm1::Button6Click},
    {Component<&Ui::TForm1::Button7>,        OnClick,     &TForm1::Button7Click},
    {Component<&Ui::TForm1::Button8>,        OnClick,     &TForm1::Button8Click},
    {Component<&Ui::TForm1::Button9>,        OnClick,     &TForm1::Button9Click},
    {Component<&Ui::TForm1::Button10>,       OnClick,     &TForm1::Button10Click},
    {Component<&Ui::TForm1::Label3>,         OnClick,     &TForm1::Label3Click},
    {Component<&Ui::TForm1::Label15>,        OnClick,     &TForm1::Label15Click},
};
// clang-format on

// A label's click: the left button released over it (the press went to it too,
// as the widget pressed keeps the mouse until the release).
bool IsClickOn(const QWidget *widget, const QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
}

// Connects the signal by which the component reports the event to `run`;
// false where it has none: the window's event filter sees the event then
// (a label's click, the focus entering, a double click).
template <class Run>
bool ConnectSignal(QWidget *control, Event event, TForm1 *window, Run run)
{
    auto *button = qobject_cast<QAbstractButton *>(control);
    auto *grid = qobject_cast<DBGrid *>(control);
    if (event == OnClick && button)
        QObject::connect(button, &QAbstractButton::clicked, window, run);
    else if (event == OnCellClick && grid)
        QObject::connect(grid, &QAbstractItemView::clicked, window, run);
    else if (event == OnEnterKey && grid)
        QObject::connect(grid, &DBGrid::enterPressed, window, run);
    else
        return false;
    return true;
}

// Whether `event`, seen by the event filter on `control`, raises the bound one.
bool Raises(Event bound, const QWidget *control, const QEvent *event)
{
    switch (bound) {
    case OnClick:
        return IsClickOn(control, event);
    case OnDblClick:
        return event->type() == QEvent::MouseButtonDblClick;
    case OnEnter:
        return event->type() == QEvent::FocusIn;
    case OnCellClick:
    case OnEnterKey:
        return false; // the grid's signals report them
    }
    return false;
}

// Ctrl+PageDown the next page, Ctrl+PageUp the previous one, round the end;
// 0 for any other key.
int PageStep(const QKeyEvent *event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return 0;
    return event->key() == Qt::Key_PageDown ? 1 : event->key() == Qt::Key_PageUp ? -1 : 0;
}

// Start-up's message is its last step: when the end of the run closes it,
// nothing further is left to stop.
void ShowStartUpMessage(const QString &text)
{
    try {
        ShowMessage(text);
    } catch (const RunEnded &) {
    }
}

// The wheel turns for the control that has the keyboard focus, as it does on
// Windows: over the list it reaches the list only while the list has it.
// Not the list's own editor, from which it would come back to the list.
void PassWheelToFocus(const QWheelEvent &wheel, const QWidget &grid)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == &grid || grid.isAncestorOf(focus))
        return;
    QWheelEvent passed(focus->mapFromGlobal(wheel.globalPosition()), wheel.globalPosition(), wheel.pixelDelta(),
                       wheel.angleDelta(), wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted(),
                       wheel.source());
    QCoreApplication::sendEvent(focus, &passed);
}

} // namespace

QString CountText(int count)
{
    return QStringLiteral("共%1条信息").arg(count);
}

namespace {

// An image the build stored as plain pixels, uncompressed, so that nothing is
// decoded at start-up; null when the resource does not hold that many.
QImage StoredPixels(const QString &resource, QSize size, QImage::Format format)
{
    const QResource pixels(resource);
    QImage image(size, format);
    if (pixels.size() != image.sizeInBytes())
        return {};
    // Copied, since the resource's bytes need not lie on the image's alignment.
    std::memcpy(image.bits(), pixels.data(), image.sizeInBytes());
    return image;
}

} // namespace

// The sizes of the definition and, on a desktop scaled above 100 %, twice the
// two largest: the window manager picks the size it draws. At 100 % the
// larger two would only be converted and sent to it for nothing.
QIcon ProgramIcon(qreal scale)
{
    struct IconImage {
        const char *name;
        int side;
    };
    static constexpr IconImage images[] = {{"icon-16", 16}, {"icon-32", 32},    {"icon-48", 48},
                                           {"icon-64", 64}, {"icon-48@2x", 96}, {"icon-64@2x", 128}};
    constexpr int definedSizes = 4;
    const int count = scale > 1 ? int(std::size(images)) : definedSizes;
    QIcon icon;
    for (const auto &[name, side] : std::span(images, count)) {
        QImage image = StoredPixels(QStringLiteral(":/icon/%1.rgba").arg(QLatin1String(name)), QSize(side, side),
                                    QImage::Format_RGBA8888);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}

// At 100 % the pixels the build made of banner.jpg, in the screen's own
// format; above it the twice-size file, decoded and resampled for the scale.
QPixmap BannerPixmap(QSize size, qreal scale)
{
    if (scale > 1)
        return PixmapForScale(QStringLiteral(":/assets/banner.jpg"), size, scale);
    return QPixmap::fromImage(StoredPixels(QStringLiteral(":/assets/banner.bgra"), size, QImage::Format_RGB32));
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
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    StartupMark("window font set");
    setWindowIcon(ProgramIcon(screen()->devicePixelRatio()));
    StartupMark("icons decoded");
    // The form builds each page before it places the page in the window, so
    // the page's controls would first lay out their text in the application's
    // font, one the window never shows, and loading it costs start-up as much
    // as loading the window's own. The application's font is the window's
    // while the form is built.
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(font());
    ui->setupUi(this);
    QApplication::setFont(applicationFont);
    // The program holds no banner.jpg at the path the form names, so the form
    // leaves the banner empty.
    ui->Image1->setPixmap(BannerPixmap(ui->Image1->size(), screen()->devicePixelRatio()));
    StartupMark("widgets built, banner set");
    // The skin last, in one pass over the finished window, so that it
    // reaches every component of the definition.
    SkinData1.apply(*this);
    StartupMark("skin applied");
    move(CentredFramePosition(size(), screen()->availableVirtualGeometry()));

    ADOTable1.addText(DesignedQueryText);
    ADOQuery1.addText(DesignedQueryText);
    ui->DBGrid1->setDataSource(&DataSource1);

    showDeploymentTexts();

    for (const auto &[component, event, handler] : EventBindings) {
        QWidget *control = component(*ui);
        if (!ConnectSignal(control, event, this, Handler(this, handler)))
            control->installEventFilter(this);
    }

    for (QWidget *takesTab : {static_cast<QWidget *>(ui->DBGrid1), static_cast<QWidget *>(ui->Memo_Info),
                              static_cast<QWidget *>(ui->Memo1)})
        LetCtrlTabLeave(takesTab);

    StartupMark("handlers bound");
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    try {
        ProductTitle = QStringLiteral("Orvessa");
        setWindowTitle(ProductTitle + u' ' + ui->Edit_SoftVer->text());
        DeleteWorkingDatabase(workingDatabasePath());
        // Held from before its first byte until close: written, opened and
        // deleted through the one open file.
        ExtractResourceToFile(source_.resourceName, source_.resourceType, workingDatabasePath(), workingFile_);
        runningCopy_.listen(source_.workingFolder(), this);
        StartupMark("resource written out");
        ADOConnection1.setConnectionString(WorkingConnectionString(workingDatabasePath()).toStdString());
        ADOConnection1.setOpenFile(workingDatabasePath().toStdString(), workingFile_.descriptor());
        openQuery(DesignedQueryText);
        showCountText();
        StartupMark("connection opened, first query");
        // The click's handler itself, so that what it raises meets this guard.
        Button_RefreshClick();
        hookGrid();
        StartupMark("list query, grid filled");
    } catch (const WorkingFileInUse &) {
        // Another copy runs: its window comes forward instead of this one.
        // One that holds the file but does not answer (stopped, hung) is
        // said to be so, and this copy ends all the same: a second window
        // could only be empty. A signal while it asks ends it with no word.
        anotherCopyRuns_ = true;
        handedOver_ = AskRunningCopyToShow(source_.workingFolder());
        if (!handedOver_ && !TerminationSignalReceived())
            ShowStartUpMessage(QStringLiteral("程序已经在运行，但没有响应。"));
    } catch (...) {
        ShowStartUpMessage(QStringLiteral("程序发生未知错误,请联系客服！"));
    }
}

void TForm1::FormClose()
{
    ADOConnection1.close();
    runningCopy_.close();
    workingFile_.removeFile(workingDatabasePath());
}

void TForm1::Button_SearchClick()
{
    const QString typed = ui->searchkeyword->text();
    if (typed.isEmpty()) {
        ShowMessage(QStringLiteral("请输入搜索关键词！"));
        return;
    }
    const SearchQuery search = SearchQueryFor(ui->ComboBox1->currentText());
    openQuery(search.text, search.parameterCount, SearchPattern(typed));
    ui->StatusBar1->setPanelText(0, SearchStatusText(typed, ADOQuery1.recordCount()));
    if (ADOQuery1.eof()) {
        ShowMessage(QStringLiteral("对不起没有找到相关信息！请重新输入关键词"));
        openQuery(DesignedQueryText);
    }
    applyListLayout();
}

void TForm1::Button_RefreshClick()
{
    openQuery(ListQueryText);
    applyListLayout();
    showCountText();
}

void TForm1::Button_CopyClick()
{
    const QString text = WholeText(*ui->Memo_Info);
    if (text.isEmpty()) {
        ShowMessage(QStringLiteral("请选择一条信息再复制！"));
        return;
    }
    ui->Memo_Info->selectAll();
    QGuiApplication::clipboard()->setText(text);
    ShowMessage(QStringLiteral("该信息已经拷贝到剪切板."));
}

void TForm1::Button_CloseClick()
{
    close();
}

// Any cell of the row shows the same: the row's fields are read by position.
void TForm1::DBGrid1CellClick()
{
    const QString text = EntryText(ADOQuery1.fieldAsText(ContentField));
    const QString picture = PicturePath(QString::fromStdString(ADOQuery1.fieldAsText(PictureField)));
    if (IsPictureFile(picture) && ui->WebBrowser1->Navigate(picture))
        ui->WebBrowser1->setAccessibleDescription(
            PictureDescription(QString::fromStdString(ADOQuery1.fieldAsText(TitleField))));
    ui->Memo_Info->setPlainText(text);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ui->WebBrowser1->setFocus();
    QGuiApplication::restoreOverrideCursor();
}

void TForm1::searchkeywordDblClick()
{
    ui->searchkeyword->setText(QString());
}

// From now on Enter in a control that leaves the key unused runs the search
// (keyPressEvent).
void TForm1::searchkeywordEnter()
{
    ui->Button_Search->setDefault(true);
}

void TForm1::Button_WebClick()
{
    openLinkOf(ui->Button_Web);
}
void TForm1::Button_UpdataClick()
{
    openLinkOf(ui->Button_Updata);
}
void TForm1::Label3Click()
{
    openLinkOf(ui->Label3);
}
void TForm1::Label15Click()
{
    openLinkOf(ui->Label15);
}
void TForm1::Button1Click()
{
    openLinkOf(ui->Button1);
}
void TForm1::Button2Click()
{
    openLinkOf(ui->Button2);
}
void TForm1::Button3Click()
{
    openLinkOf(ui->Button3);
}
void TForm1::Button4Click()
{
    openLinkOf(ui->Button4);
}
void TForm1::Button5Click()
{
    openLinkOf(ui->Button5);
}
void TForm1::Button6Click()
{
    openLinkOf(ui->Button6);
}
void TForm1::Button7Click()
{
    openLinkOf(ui->Button7);
}
void TForm1::Button8Click()
{
    openLinkOf(ui->Button8);
}
void TForm1::Button9Click()
{
    openLinkOf(ui->Button9);
}
void TForm1::Button10Click()
{
    openLinkOf(ui->Button10);
}

// The version text is read at each click, as the user may have edited it.
void TForm1::openLinkOf(const QWidget *control)
{
    OpenOnlineLink(control->objectName(), ui->Edit_SoftVer->text());
}

void TForm1::closeEvent(QCloseEvent *event)
{
    Handler(this, &TForm1::FormClose)();
    event->accept();
}

// Worked out afresh at each use: nothing holds the path between uses.
QString TForm1::workingDatabasePath() const
{
    return ::WorkingDatabasePath(source_.workingFolder());
}

void TForm1::openQuery(const char *text, int parameters, const QString &pattern)
{
    ADOQuery1.close();
    ADOQuery1.clearText();
    ADOQuery1.addText(text);
    const std::string value = pattern.toStdString();
    for (int index = 0; index < parameters; ++index)
        ADOQuery1.setParameter(index, value);
    ADOQuery1.open();
}

// Shows the titles only: the number and the short text stay in the result
// (the entry view reads the row by position) but out of sight.
void TForm1::applyListLayout()
{
    ui->DBGrid1->setColumnHidden(0, true);
    ui->DBGrid1->setColumnHidden(2, true);
    ui->DBGrid1->setColumnWidth(1, 300);
    ui->DBGrid1->placeCurrentCell();
}

// The texts that differ by deployment come from the settings, not the definition.
void TForm1::showDeploymentTexts()
{
    using namespace orvessa::settings;
    QPushButton *const topics[] = {ui->Button1, ui->Button2, ui->Button3, ui->Button4, ui->Button5,
                                   ui->Button6, ui->Button7, ui->Button8, ui->Button9, ui->Button10};
    static_assert(std::size(topics) == std::size(TopicCaptions));
    for (std::size_t i = 0; i < std::size(topics); ++i)
        topics[i]->setText(QString::fromUtf8(TopicCaptions[i]));
    ui->Label4->setText(QStringLiteral("联系方式：") + QString::fromUtf8(ContactEmail));
    ui->Label15->setText(QString::fromUtf8(PartnerSiteName));
    ui->StatusBar1->setPanelText(1, QString::fromUtf8(ChatGroupsText));
}

void TForm1::showCountText()
{
    ui->StatusBar1->setPanelText(0, CountText(ADOQuery1.recordCount()));
}

void TForm1::hookGrid()
{
    // Until now the grid handled its events itself; an event filter that
    // returns false hands an event on to exactly that handling.
    OldGridWnd = [](QObject *, QEvent *) { return false; };
    // The scroll bars belong to the grid's window too: a turn of the wheel
    // over them moves the current row like one over the cells.
    for (QWidget *part : gridWindowParts())
        part->installEventFilter(this);
}

std::array<QWidget *, 4> TForm1::gridWindowParts() const
{
    DBGrid *grid = ui->DBGrid1;
    return {grid, grid->viewport(), grid->verticalScrollBar(), grid->horizontalScrollBar()};
}

void TForm1::showEvent(QShowEvent *event)
{
    // The native window exists from the first show on.
    connect(windowHandle(), &QWindow::windowStateChanged, this, &TForm1::keepSizeAndPlace, Qt::UniqueConnection);
    QWidget::showEvent(event);
}

// The window cannot be maximised. Where Qt draws the title bar itself (on
// Wayland, when the compositor draws none) that title bar has a maximise box
// whatever the window's flags say, and a compositor may ask as well: the
// window is set back at once. A window manager that refused (X11) leaves
// nothing to undo but Qt's own note of the state.
void TForm1::keepSizeAndPlace()
{
    QWindow *window = windowHandle();
    if (window->windowStates() & Qt::WindowMaximized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMaximized);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (OldGridWnd && std::ranges::count(gridWindowParts(), watched) != 0) {
        try {
            return GridWindowProc(watched, event);
        } catch (...) {
            ShowException();
            return true;
        }
    }
    for (const auto &[component, bound, handler] : EventBindings) {
        const QWidget *control = component(*ui);
        if (watched == control && Raises(bound, control, event)) {
            Handler(this, handler)();
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Enter and Ctrl+PageDown / Ctrl+PageUp reach the window when the focused
// control leaves them unused. A focused button uses Enter itself, as on
// Windows: it clicks that button, default button or not (Qt's buttons outside
// a dialog leave it unused). Otherwise the default button takes it, unless it
// is out of sight or disabled.
void TForm1::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain) {
        QPushButton *search = ui->Button_Search;
        if (auto *focused = qobject_cast<QAbstractButton *>(focusWidget())) {
            focused->click();
            return;
        }
        if (search->isDefault() && search->isVisible() && search->isEnabled()) {
            search->click();
            return;
        }
    }
    if (const int step = PageStep(event)) {
        QTabWidget *pages = ui->PageControl1;
        pages->setCurrentIndex((pages->currentIndex() + step + pages->count()) % pages->count());
        return;
    }
    QWidget::keyPressEvent(event);
}

// One row per turn of the wheel, whatever its size: toward the user the next
// row, otherwise the previous one.
bool TForm1::GridWindowProc(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return OldGridWnd(watched, event);
    const auto *wheel = static_cast<const QWheelEvent *>(event);
    if (!ui->DBGrid1->hasFocus()) {
        PassWheelToFocus(*wheel, *ui->DBGrid1);
        return true;
    }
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
