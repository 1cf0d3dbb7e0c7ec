#include "DBGrid.h"

#include "GridHeader.h"
#include "orvessa/app/DataSourceModel.h"

#include <QScrollBar>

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
