#pragma once
// The data grid: a table view over a data source that follows the query's
// current row both ways. A click or a key that moves the grid's current row
// moves the query's; a move of the query moves the grid's highlight.
// A screen reader is told of the current cell and the selection in the cells
// it is given (GridAccessible), not in Qt's numbering of every column.

#include <QPointer>
#include <QTableView>

namespace orvessa::app {
class DataSourceModel;
}

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);

    void setDataSource(orvessa::app::DataSourceModel *source);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void focusInEvent(QFocusEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void tellReaderOfFocus();
    void followDataSet(int row);
    int highlightColumn() const;

    // The source may go before the grid when the window is taken down.
    QPointer<orvessa::app::DataSourceModel> source_;
};
