#pragma once
// The pane that shows the clicked entry's picture. It takes the keyboard focus
// like any control of the window.

#include <QWidget>

class PicturePane : public QWidget {
    Q_OBJECT
public:
    explicit PicturePane(QWidget *parent = nullptr);
};
