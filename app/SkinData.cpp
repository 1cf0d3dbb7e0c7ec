#include "orvessa/app/SkinData.h"

#include "SkinStyle.h"

#include <QWidget>

SkinData::SkinData(SkinSettings settings, QObject *parent)
    : QObject(parent)
    , settings_(std::move(settings))
{}

// One pass over the finished window: a style set on a control made later
// would be set again for every setting the definition gives it.
void SkinData::apply(QWidget &form) const
{
    if (!settings_.active)
        return;
    auto *style = new SkinStyle(settings_.skinControls);
    style->setParent(&form);
    form.setPalette(SkinStyle::windowPalette(form.palette()));
    form.setStyle(style);
    for (QWidget *control : form.findChildren<QWidget *>())
        control->setStyle(style);
}
