#pragma once
// The status bar at the window's bottom edge: fixed-width text panels side by
// side, numbered from 0. The window definition gives their widths and texts.
// Panel 0 tells what the last refresh or search found: each new text of it is
// announced to a screen reader.

#include <QFrame>
#include <QString>

class QLabel;

class StatusBar : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int panel0Width READ panel0Width WRITE setPanel0Width)
    Q_PROPERTY(int panel1Width READ panel1Width WRITE setPanel1Width)
    Q_PROPERTY(QString panel1Text READ panel1Text WRITE setPanel1Text)

public:
    explicit StatusBar(QWidget *parent = nullptr);

    static constexpr int PanelCount = 2;
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    int panelWidth(int panel) const;
    // Whether `panel` is the panel whose every new text is announced.
    bool announces(const QWidget *panel) const;
    void setPanelWidth(int panel, int width);

    int panel0Width() const { return panelWidth(0); }
    void setPanel0Width(int width) { setPanelWidth(0, width); }
    int panel1Width() const { return panelWidth(1); }
    void setPanel1Width(int width) { setPanelWidth(1, width); }
    QString panel1Text() const { return panelText(1); }
    void setPanel1Text(const QString &text) { setPanelText(1, text); }

private:
    static constexpr int AnnouncedPanel = 0;
    QLabel *panels_[PanelCount];
};
