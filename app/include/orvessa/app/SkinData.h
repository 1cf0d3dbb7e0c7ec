#pragma once
// The skin component of the window: it draws the window and the kinds of
// controls its settings list in one look, the skin's colours and borders.

#include <QObject>
#include <QSet>

class QWidget;

namespace orvessa::app {

// Kinds of control the skin can draw, by the names of its settings. The window
// definition lists all twenty; SkinStyle has a look for the six this window has.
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
    // Draws `form` and every control on it in the skin when the skin is
    // active: the window's colours, and the listed kinds' borders and grounds.
    void apply(QWidget &form) const;

private:
    SkinSettings settings_;
};

} // namespace orvessa::app
