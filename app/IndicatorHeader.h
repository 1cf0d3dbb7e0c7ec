#pragma once
// The grid's indicator column: the current-row mark down the side, in a
// column of one width. Qt's own header measures up to 200 sections' texts
// after every new result and every move of the mark, and takes its width
// from whichever of those sections holds the mark: far from the list's ends
// the column shrank to nothing and the mark was lost.

#include <QHeaderView>

class IndicatorHeader : public QHeaderView {
public:
    explicit IndicatorHeader(QWidget *parent = nullptr);

    // As wide as a section showing the mark, in bold as a selected row's is;
    // Qt's own while there are no rows.
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    mutable QSize hint_;
};
