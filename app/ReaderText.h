#pragma once
// A text that a screen reader may read but not change: the value of a
// control whose own interface would not give it as text (the drop-down's
// current item, a status bar panel). There is no caret and no selection.

#include <QAccessibleInterface>

namespace orvessa::app {

class ReaderText : public QAccessibleTextInterface {
public:
    virtual QString readerText() const = 0;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return int(readerText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override;
};

} // namespace orvessa::app
