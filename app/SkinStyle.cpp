#include "SkinStyle.h"

#include "DBGrid.h"
#include "StatusBar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>

namespace orvessa::app {

namespace {

// The skin's colours.
constexpr QRgb Face = 0xece8dc;          // the window, its pages, the selected tab
constexpr QRgb Ink = 0x1d2b2f;           // text
constexpr QRgb Paper = 0xfffdf7;         // the edits' and the drop-down's ground, text on a selection
constexpr QRgb Selection = 0x1f4e5a;     // a selection, and the border of the control with the focus
constexpr QRgb Line = 0x8fa9a6;          // the borders of lists, edits, tabs and the status bar
constexpr QRgb DisabledInk = 0x6b7473;   // text of a disabled control
constexpr QRgb DisabledPaper = 0xeeece6; // ground of a disabled edit
constexpr QRgb Tab = 0xd6dfd9;           // a tab not selected, the status bar
constexpr QRgb TabHovered = 0xe3eae5;
constexpr QRgb GroupLine = 0xb9c6c0;
constexpr QRgb Button = 0xdde6e1;
constexpr QRgb ButtonHovered = 0xeaf1ed;
constexpr QRgb ButtonPressed = 0xc3d3cd;
constexpr QRgb ButtonLine = 0x6f8f8b;
constexpr QRgb DisabledButton = 0xe6e9e7;
constexpr QRgb DisabledButtonLine = 0xa9b5b2;

// A border, then the padding inside it, make up a framed control's edge: a
// focused control's border takes the padding's place, so nothing inside moves.
constexpr int FrameWidth = 2;
// A tab: its text, 12 pixels each side and 3 above and below, a border on
// three sides and a pixel's gap to the next tab.
constexpr int TabSpaceAcross = 2 * 12 + 2 + 1;
constexpr int TabSpaceDown = 2 * 3 + 1;

bool HasFocus(const QStyleOption *option)
{
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_Enabled);
}

// A square box: `line` for the border, `ground` inside it.
void FillBox(QPainter *painter, const QRect &rect, QColor ground, QColor line, int lineWidth)
{
    painter->fillRect(rect, line);
    painter->fillRect(rect.adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth), ground);
}

// A border alone, inside `rect`.
void DrawBorder(QPainter *painter, const QRect &rect, QColor line, int lineWidth)
{
    const QRect inner = rect.adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth);
    QRegion border(rect);
    painter->save();
    painter->setClipRegion(border.subtracted(QRegion(inner)));
    painter->fillRect(rect, line);
    painter->restore();
}

// The border of a control that shows the keyboard focus by a wider, darker one.
void DrawFocusBorder(QPainter *painter, const QRect &rect, const QStyleOption *option)
{
    if (HasFocus(option))
        DrawBorder(painter, rect, QColor(Selection), 2);
    else
        DrawBorder(painter, rect, QColor(Line), 1);
}

void DrawButtonPanel(QPainter *painter, const QStyleOption *option)
{
    const QStyle::State state = option->state;
    const bool enabled = state & QStyle::State_Enabled;
    const QColor ground = !enabled                                            ? DisabledButton
                          : state & (QStyle::State_Sunken | QStyle::State_On) ? ButtonPressed
                          : state & QStyle::State_MouseOver                   ? ButtonHovered
                                                                              : Button;
    const QColor line = !enabled ? DisabledButtonLine : HasFocus(option) ? Selection : ButtonLine;
    // The focus border is wider and darker, and fills the corners out too.
    const qreal lineWidth = HasFocus(option) ? 2 : 1;
    const qreal radius = HasFocus(option) ? 1 : 2;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(option->rect);
    QPainterPath border;
    border.addRoundedRect(outer, radius, radius);
    painter->fillPath(border, line);
    QPainterPath inside;
    inside.addRect(outer.adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth));
    painter->fillPath(inside, ground);
    painter->restore();
}

// A tab's shape: the ground, and a border on the left, top and right of all
// but the last pixel column, the gap to the next tab. It reaches over the
// pane's top border, so the selected tab opens onto its page.
void DrawTabShape(QPainter *painter, const QStyleOptionTab *tab)
{
    const bool selected = tab->state & QStyle::State_Selected;
    const QColor ground = selected ? Face : tab->state & QStyle::State_MouseOver ? TabHovered : Tab;
    const QRect shape = tab->rect.adjusted(0, 0, -1, 0);
    painter->fillRect(shape, ground);
    painter->fillRect(QRect(shape.topLeft(), QSize(shape.width(), 1)), QColor(Line));
    painter->fillRect(QRect(shape.topLeft(), QSize(1, shape.height())), QColor(Line));
    painter->fillRect(QRect(shape.topRight(), QSize(1, shape.height())), QColor(Line));
}

} // namespace

// Over Fusion on every system: Windows' own style draws a push button whole,
// through the system's theme, and never asks for the panel the skin draws.
SkinStyle::SkinStyle(QSet<SkinControl> kinds)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , kinds_(std::move(kinds))
{}

QPalette SkinStyle::windowPalette(QPalette palette)
{
    palette.setColor(QPalette::Window, QColor(Face));
    palette.setColor(QPalette::Highlight, QColor(Selection));
    palette.setColor(QPalette::HighlightedText, QColor(Paper));
    for (const QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(text, QColor(Ink));
        palette.setColor(QPalette::Disabled, text, QColor(DisabledInk));
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(DisabledPaper));
    return palette;
}

std::optional<SkinControl> SkinStyle::kindOf(const QWidget *widget) const
{
    std::optional<SkinControl> kind;
    if (qobject_cast<const QPushButton *>(widget))
        kind = SkinControl::Button;
    else if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget))
        kind = SkinControl::Edit;
    else if (qobject_cast<const QComboBox *>(widget))
        kind = SkinControl::Combo;
    else if (qobject_cast<const QTabWidget *>(widget) || qobject_cast<const QTabBar *>(widget))
        kind = SkinControl::Tab;
    else if (qobject_cast<const QGroupBox *>(widget))
        kind = SkinControl::GroupBox;
    else if (qobject_cast<const StatusBar *>(widget))
        kind = SkinControl::StatusBar;
    if (kind && kinds_.contains(*kind))
        return kind;
    return std::nullopt;
}

bool SkinStyle::drawsFrameOf(const QWidget *widget) const
{
    return qobject_cast<const DBGrid *>(widget) || (qobject_cast<const QPlainTextEdit *>(widget) && kindOf(widget));
}

bool SkinStyle::concerns(const QWidget *widget) const
{
    return kindOf(widget) || drawsFrameOf(widget) || isStatusBarPanel(widget);
}

bool SkinStyle::isStatusBarPanel(const QWidget *widget) const
{
    return qobject_cast<const QLabel *>(widget) && kindOf(widget->parentWidget()) == SkinControl::StatusBar;
}

void SkinStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // The one-line edits and the drop-down stand on paper; the memos keep
    // their white.
    const std::optional<SkinControl> kind = kindOf(widget);
    if (kind == SkinControl::Combo || (kind == SkinControl::Edit && qobject_cast<QLineEdit *>(widget))) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Active, QPalette::Base, QColor(Paper));
        palette.setColor(QPalette::Inactive, QPalette::Base, QColor(Paper));
        widget->setPalette(palette);
    }
    // A panel's text stands five pixels in from its left edge.
    if (isStatusBarPanel(widget))
        widget->setContentsMargins(5, 0, 0, 0);
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    switch (element) {
    case PE_PanelButtonCommand:
        if (draws(SkinControl::Button, widget))
            return DrawButtonPanel(painter, option);
        break;
    case PE_FrameFocusRect:
        // The skinned button and drop-down show the focus by their border.
        if (draws(SkinControl::Button, widget) || draws(SkinControl::Combo, widget))
            return;
        break;
    case PE_PanelLineEdit:
        if (draws(SkinControl::Edit, widget)) {
            painter->fillRect(option->rect, option->palette.base());
            return DrawFocusBorder(painter, option->rect, option);
        }
        break;
    case PE_FrameLineEdit:
        if (draws(SkinControl::Edit, widget))
            return DrawFocusBorder(painter, option->rect, option);
        break;
    case PE_FrameTabWidget:
        if (draws(SkinControl::Tab, widget))
            return FillBox(painter, option->rect, QColor(Face), QColor(Line), 1);
        break;
    case PE_FrameTabBarBase:
        if (draws(SkinControl::Tab, widget))
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    switch (element) {
    case CE_ShapedFrame:
        if (drawsFrameOf(widget))
            return DrawFocusBorder(painter, option->rect, option);
        if (draws(SkinControl::StatusBar, widget)) {
            painter->fillRect(option->rect, QColor(Tab));
            painter->fillRect(QRect(option->rect.topLeft(), QSize(option->rect.width(), 1)), QColor(Line));
            return;
        }
        break;
    case CE_TabBarTabShape:
        if (draws(SkinControl::Tab, widget)) {
            if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option))
                return DrawTabShape(painter, tab);
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (control == CC_ComboBox && draws(SkinControl::Combo, widget)) {
        painter->fillRect(option->rect, option->palette.base());
        DrawFocusBorder(painter, option->rect, option);
        QStyleOption arrow = *option;
        arrow.rect = subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
        arrow.palette.setColor(QPalette::ButtonText, option->palette.color(QPalette::Text));
        proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
        return;
    }
    if (control == CC_GroupBox && draws(SkinControl::GroupBox, widget)) {
        DrawBorder(painter, option->rect, QColor(GroupLine), 1);
        if (const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option); box && !box->text.isEmpty()) {
            const QRect label = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
            proxy()->drawItemText(painter, label, Qt::AlignLeft | Qt::AlignVCenter, box->palette,
                                  box->state & State_Enabled, box->text, QPalette::WindowText);
        }
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_DefaultFrameWidth:
        if (drawsFrameOf(widget) || draws(SkinControl::Edit, widget) || draws(SkinControl::Combo, widget))
            return FrameWidth;
        break;
    case PM_TabBarTabHSpace:
        if (draws(SkinControl::Tab, widget))
            return TabSpaceAcross;
        break;
    case PM_TabBarTabVSpace:
        if (draws(SkinControl::Tab, widget))
            return TabSpaceDown;
        break;
    case PM_TabBarBaseOverlap:
        if (draws(SkinControl::Tab, widget))
            return 1;
        break;
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarTabShiftVertical:
    case PM_TabBarTabOverlap:
        if (draws(SkinControl::Tab, widget))
            return 0;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int SkinStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    // The drop-down opens a list below itself in the control's own colours,
    // not a menu in the desktop's.
    if (hint == SH_ComboBox_Popup && draws(SkinControl::Combo, widget))
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize SkinStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const
{
    // The tab's spaces are all in the metrics above.
    if (type == CT_TabBarTab && draws(SkinControl::Tab, widget))
        return size;
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect SkinStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    if (element == SE_LineEditContents && draws(SkinControl::Edit, widget))
        return option->rect.adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
    if (draws(SkinControl::Tab, widget)) {
        // A tab's text centred on its shape, below the border on its top and
        // not over the gap to the next tab.
        if (element == SE_TabBarTabText)
            return QProxyStyle::subElementRect(element, option, widget).adjusted(0, 1, -1, 1);
        // A page fills the pane inside its border.
        if (element == SE_TabWidgetTabContents)
            return subElementRect(SE_TabWidgetTabPane, option, widget).adjusted(1, 1, -1, -1);
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

} // namespace orvessa::app
