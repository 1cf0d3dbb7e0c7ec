#include "PicturePane.h"

PicturePane::PicturePane(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}
