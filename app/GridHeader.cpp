#include "GridHeader.h"

#include "orvessa/app/DataSourceModel.h"

#include <QEvent>
#include <QStyleOptionHeader>

namespace orvessa::app {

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
    return sectionSizeFromContents(0);
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    QString text = CurrentRowIndicator;
    if (orientation() == Qt::Horizontal) {
        const QAbstractItemModel *source = model(); // none while the window is taken down
        text = source ? source->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    }
    if (const auto known = measured_.constFind(text); known != measured_.cend())
        return *known;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.text = text;
    const QSize size = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    measured_.insert(text, size);
    return size;
}

void GridHeader::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
        measured_.clear();
        break;
    default:
        break;
    }
    QHeaderView::changeEvent(event);
}

} // namespace orvessa::app
