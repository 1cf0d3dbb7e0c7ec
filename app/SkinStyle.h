#pragma once
// The skin's look: a proxy over the application's style that draws the
// window's frames, buttons, edits, drop-down, tabs, group boxes and status bar
// in the skin's colours, the kinds its settings list and no others.
//
// A Qt style sheet would draw the same, but Qt gives every widget under a
// styled window a style-sheet style of its own and matches the sheet's rules
// against each of them before the window can first be shown: about ten
// million instructions for this window, more than all its data takes to open.

#include "orvessa/app/SkinData.h"

#include <QPalette>
#include <QProxyStyle>

#include <optional>

namespace orvessa::app {

class SkinStyle : public QProxyStyle {
public:
    explicit SkinStyle(QSet<SkinControl> kinds);

    // The window's colours: its face and text, selections, disabled text.
    static QPalette windowPalette(QPalette palette);

    // Whether the skin draws, measures or polishes `widget` otherwise than
    // the application's style: every other widget is left with that style,
    // which draws it the same, and spared the change of style.
    bool concerns(const QWidget *widget) const;

    void polish(QWidget *widget) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override;

private:
    // The kind the skin draws `widget` as, if it draws it.
    std::optional<SkinControl> kindOf(const QWidget *widget) const;
    bool draws(SkinControl kind, const QWidget *widget) const { return kindOf(widget) == kind; }
    // A frame the skin draws around a list or a memo.
    bool drawsFrameOf(const QWidget *widget) const;
    // A panel of the skinned status bar, whose text the skin sets in.
    bool isStatusBarPanel(const QWidget *widget) const;

    QSet<SkinControl> kinds_;
};

} // namespace orvessa::app
