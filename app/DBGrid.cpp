#include "DBGrid.h"

#include "GridAccessible.h"
#include "GridHeader.h"
#include "orvessa/app/DataSourceModel.h"

#include <QAccessible>
#include <QScrollBar>

using namespace orvessa::app;

DBGrid::DBGrid(QWidget *parent)
    : QTableView(parent)
{
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
}

void DBGrid::setDataSource(DataSourceModel *source)
{
    source_ = source;
    setModel(source);
    connect(source, &DataSourceModel::currentRowChanged, this, &DBGrid::followDataSet);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (source_ && current.isValid())
            source_->setCurrentRow(current.row());
    });
    // A new result brings new columns, shown from the first one.
    connect(source, &QAbstractItemModel::modelReset, this, [this] { horizontalScrollBar()->setValue(0); });
    followDataSet(source->currentRow());
}

void DBGrid::followDataSet(int row)
{
    if (row < 0 || row == currentIndex().row())
        return;
    setCurrentIndex(model()->index(row, highlightColumn()));
}

// The column of the current cell while it is shown, else the first shown one.
int DBGrid::highlightColumn() const
{
    const int current = currentIndex().column();
    if (current >= 0 && !isColumnHidden(current))
        return current;
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (!isColumnHidden(column))
            return column;
    }
    return 0;
}

// QTableView's own tell a reader of cells in its numbering of every column:
// these skip it for its base and tell of the cells the reader is given.
void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
    tellReaderOfFocus();
}

// One event per row, as the list selects whole rows.
void DBGrid::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive())
        return;
    const int readerColumn = ReaderColumns(*this).value(0, -1);
    for (const auto &[rows, change] :
         {std::pair{&deselected, QAccessible::SelectionRemove}, std::pair{&selected, QAccessible::SelectionAdd}}) {
        for (const QModelIndex &index : rows->indexes()) {
            if (index.column() != readerColumn)
                continue;
            QAccessibleEvent event(this, change);
            event.setChild(ReaderChildIndex(*this, index));
            QAccessible::updateAccessibility(&event);
        }
    }
}

void DBGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    tellReaderOfFocus();
}

void DBGrid::tellReaderOfFocus()
{
    if (!QAccessible::isActive() || !hasFocus())
        return;
    const int child = ReaderChildIndex(*this, currentIndex());
    if (child < 0)
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

// A new result sets the current cell before the list hides its columns, so
// it may lie in a hidden one, from which Qt moves nowhere: the keys start
// from the same row in a shown column.
QModelIndex DBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && isColumnHidden(current.column()))
        selectionModel()->setCurrentIndex(model()->index(current.row(), highlightColumn()),
                                          QItemSelectionModel::NoUpdate);
    return QTableView::moveCursor(action, modifiers);
}
