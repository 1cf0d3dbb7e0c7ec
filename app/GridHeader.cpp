#include "GridHeader.h"

#include "orvessa/app/DataSourceModel.h"

#include <QEvent>
#include <QStyleOptionHeader>

GridHeader::GridHeader(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    // Clickable as a table view's own headers are.
    setSectionsClickable(true);
    setHighlightSections(false);
}

QSize GridHeader::sizeHint() const
{
    // Until rows come there is nothing to measure: measuring the mark then
    // would load its font for a window that is not yet skinned.
    if (orientation() == Qt::Horizontal || count() == 0)
        return QHeaderView::sizeHint();
    if (!indicatorHint_.isValid())
        indicatorHint_ = sectionSizeFromContents(0);
    return indicatorHint_;
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    if (orientation() == Qt::Vertical)
        option.text = CurrentRowIndicator;
    else if (const QAbstractItemModel *source = model()) // none while the window is taken down
        option.text = source->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

void GridHeader::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        indicatorHint_ = QSize();
    QHeaderView::changeEvent(event);
}
