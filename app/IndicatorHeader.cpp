#include "IndicatorHeader.h"

#include "orvessa/app/DataSourceModel.h"

#include <QEvent>
#include <QStyleOptionHeader>

IndicatorHeader::IndicatorHeader(QWidget *parent)
    : QHeaderView(Qt::Vertical, parent)
{
    // As a table view's own side header.
    setHighlightSections(true);
}

QSize IndicatorHeader::sizeHint() const
{
    // Until rows come there is no mark to measure: measuring it then would
    // load its fonts for a window that is not yet skinned.
    if (count() == 0)
        return QHeaderView::sizeHint();
    if (!hint_.isValid()) {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.text = CurrentRowIndicator;
        QFont bold = font();
        bold.setBold(true);
        option.fontMetrics = QFontMetrics(bold);
        hint_ = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }
    return hint_;
}

void IndicatorHeader::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        hint_ = QSize();
    QHeaderView::changeEvent(event);
}
