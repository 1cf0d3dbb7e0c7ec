#include "orvessa/app/SkinData.h"

#include <QFile>
#include <QHash>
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
{}

// Sections are found by their markers with plain searches: a regular
// expression here would cost start-up the compiling of its pattern.
QString SkinData::styleSheet() const
{
    static const QString marker = QStringLiteral("/* @");
    static const QString markerEnd = QStringLiteral(" */");
    const QString source = SkinSource();
    QString sheet;
    for (qsizetype at = source.indexOf(marker); at >= 0;) {
        const qsizetype nameStart = at + marker.size();
        const qsizetype nameEnd = source.indexOf(markerEnd, nameStart);
        if (nameEnd < 0)
            break;
        const qsizetype start = nameEnd + markerEnd.size();
        const qsizetype next = source.indexOf(marker, start);
        const QString name = source.sliced(nameStart, nameEnd - nameStart);
        const bool wanted =
            name == QStringLiteral("form")
            || (SectionKinds().contains(name) && settings_.skinControls.contains(SectionKinds().value(name)));
        if (wanted)
            sheet += QStringView(source).sliced(start, (next < 0 ? source.size() : next) - start);
        at = next;
    }
    return sheet;
}

void SkinData::apply(QWidget &form) const
{
    if (settings_.active)
        form.setStyleSheet(styleSheet());
}
