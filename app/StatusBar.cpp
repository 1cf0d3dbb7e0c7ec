#include "StatusBar.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>

StatusBar::StatusBar(QWidget *parent)
    : QFrame(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QLabel *&panel : panels_) {
        panel = new QLabel(this);
        panel->setTextFormat(Qt::PlainText);
        row->addWidget(panel);
    }
    row->addStretch();
}

QString StatusBar::panelText(int panel) const
{
    return panels_[panel]->text();
}

void StatusBar::setPanelText(int panel, const QString &text)
{
    QLabel *shown = panels_[panel];
    shown->setText(text);
    // Readers present a notification as it comes into view, and nothing else
    // that changes away from the focus: Qt passes on neither live-region
    // markup nor alerts, and a changed name is heard only on the focus.
    if (panel == AnnouncedPanel && shown->isVisible()) {
        QAccessibleEvent announcement(shown, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&announcement);
    }
}

bool StatusBar::announces(const QWidget *panel) const
{
    return panel == panels_[AnnouncedPanel];
}

int StatusBar::panelWidth(int panel) const
{
    return panels_[panel]->width();
}

void StatusBar::setPanelWidth(int panel, int width)
{
    panels_[panel]->setFixedWidth(width);
}
