#pragma once
// The skin component of the window: it draws the window and the kinds of
// controls its settings list in one look, a Qt style sheet held as a resource
// (assets/skin.qss) in sections, one per kind of control.

#include <QObject>
#include <QSet>
#include <QString>

class QWidget;

// Kinds of control the skin can draw, by the names of its settings.
enum class SkinControl {
    MainMenu,
    PopupMenu,
    Toolbar,
    Controlbar,
    Combo,
    CheckBox,
    RadioButton,
    Progress,
    Scrollbar,
    Edit,
    Button,
    BitBtn,
    SpeedButton,
    Spin,
    Panel,
    GroupBox,
    StatusBar,
    Tab,
    TrackBar,
    SystemMenu
};

struct SkinSettings {
    bool active = false;
    QSet<SkinControl> skinControls;
};

class SkinData : public QObject {
    Q_OBJECT
public:
    explicit SkinData(SkinSettings settings, QObject *parent = nullptr);

    const SkinSettings &settings() const { return settings_; }
    // Draws `form` in the skin when the skin is active.
    void apply(QWidget &form) const;
    // The style sheet of the form and of the listed kinds of control.
    QString styleSheet() const;

private:
    SkinSettings settings_;
};
