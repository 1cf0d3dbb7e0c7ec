#include "StatusBar.h"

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
    panels_[panel]->setText(text);
}

int StatusBar::panelWidth(int panel) const
{
    return panels_[panel]->width();
}

void StatusBar::setPanelWidth(int panel, int width)
{
    panels_[panel]->setFixedWidth(width);
}
