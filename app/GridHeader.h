#pragma once
// The grid's two headers: the field titles across the top and the indicator
// column down the side, where the current row's mark stands.
//
// Neither highlights a section: Qt draws a highlighted section in bold, and
// so measures every section in bold, which loads two more fonts before the
// window can first be shown. The mark alone shows the current row.
//
// The indicator column keeps one width, that of a section holding the mark.
// Qt's own side header measures up to 200 sections after every new result
// and every move of the mark, and takes its width from whichever of them
// holds the mark: far from the list's ends the column shrank to nothing and
// the mark was lost.
//
// Each text is measured once, and again after a change of the header's
// style, font or enabled state, which a section's size follows: Qt forgets
// its size hint at every new result and every column hidden or shown, and
// would measure every title through the style again.

#include <QHash>
#include <QHeaderView>

namespace orvessa::app {

class GridHeader : public QHeaderView {
public:
    GridHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Down the side, one section's size; Qt's own while there are no rows.
    QSize sizeHint() const override;

protected:
    // A section's size in the header's own font; down the side, every
    // section is measured as holding the mark.
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void changeEvent(QEvent *event) override;

private:
    mutable QHash<QString, QSize> measured_; // by section text
};

} // namespace orvessa::app
