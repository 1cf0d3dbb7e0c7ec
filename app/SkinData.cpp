#include "orvessa/app/SkinData.h"

#include "SkinStyle.h"

#include <QWidget>

namespace orvessa::app {

SkinData::SkinData(SkinSettings settings, QObject *parent)
    : QObject(parent)
    , settings_(std::move(settings))
{}

// Controls made after this pass (a drop-down's list, a cell's editor) keep
// the application's style and take the window's colours from it.
void SkinData::apply(QWidget &form) const
{
    if (!settings_.active)
        return;
    auto *style = new SkinStyle(settings_.skinControls);
    style->setParent(&form);
    form.setPalette(SkinStyle::windowPalette(form.palette()));
    form.setStyle(style);
    // A change of style makes a widget lay out anew (a list its items, an
    // edit its text): only the ones the skin draws go through it.
    for (QWidget *control : form.findChildren<QWidget *>()) {
        if (style->concerns(control))
            control->setStyle(style);
    }
}

} // namespace orvessa::app
