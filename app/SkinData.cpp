#include "SkinData.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QWidget>

namespace {

// Section names of skin.qss: "@form" is the window itself, the others a kind.
const QHash<QString, SkinControl> &SectionKinds()
{
    static const QHash<QString, SkinControl> kinds{
        {QStringLiteral("xcMainMenu"), SkinControl::MainMenu},
        {QStringLiteral("xcPopupMenu"), SkinControl::PopupMenu},
        {QStringLiteral("xcToolbar"), SkinControl::Toolbar},
        {QStringLiteral("xcControlbar"), SkinControl::Controlbar},
        {QStringLiteral("xcCombo"), SkinControl::Combo},
        {QStringLiteral("xcCheckBox"), SkinControl::CheckBox},
        {QStringLiteral("xcRadioButton"), SkinControl::RadioButton},
        {QStringLiteral("xcProgress"), SkinControl::Progress},
        {QStringLiteral("xcScrollbar"), SkinControl::Scrollbar},
        {QStringLiteral("xcEdit"), SkinControl::Edit},
        {QStringLiteral("xcButton"), SkinControl::Button},
        {QStringLiteral("xcBitBtn"), SkinControl::BitBtn},
        {QStringLiteral("xcSpeedButton"), SkinControl::SpeedButton},
        {QStringLiteral("xcSpin"), SkinControl::Spin},
        {QStringLiteral("xcPanel"), SkinControl::Panel},
        {QStringLiteral("xcGroupBox"), SkinControl::GroupBox},
        {QStringLiteral("xcStatusBar"), SkinControl::StatusBar},
        {QStringLiteral("xcTab"), SkinControl::Tab},
        {QStringLiteral("xcTrackBar"), SkinControl::TrackBar},
        {QStringLiteral("xcSystemMenu"), SkinControl::SystemMenu},
    };
    return kinds;
}

QString SkinSource()
{
    QFile file(QStringLiteral(":/assets/skin.qss"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

SkinData::SkinData(SkinSettings settings, QObject *parent)
    : QObject(parent)
    , settings_(std::move(settings))
{
}

QString SkinData::styleSheet() const
{
    static const QRegularExpression marker(QStringLiteral(R"(/\* @(\w+) \*/)"));
    const QString source = SkinSource();
    QString sheet;
    QRegularExpressionMatchIterator sections = marker.globalMatch(source);
    while (sections.hasNext()) {
        const QRegularExpressionMatch section = sections.next();
        const qsizetype start = section.capturedEnd();
        const qsizetype next = source.indexOf(QStringLiteral("/* @"), start);
        const QString name = section.captured(1);
        const bool wanted = name == QStringLiteral("form")
                         || (SectionKinds().contains(name)
                             && settings_.skinControls.contains(SectionKinds().value(name)));
        if (wanted)
            sheet += source.mid(start, next < 0 ? -1 : next - start);
    }
    return sheet;
}

void SkinData::apply(QWidget &form) const
{
    if (settings_.active)
        form.setStyleSheet(styleSheet());
}
