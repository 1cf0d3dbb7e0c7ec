#include "ReaderText.h"

#include <algorithm>

namespace orvessa::app {

void ReaderText::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
}

QString ReaderText::text(int startOffset, int endOffset) const
{
    const QString whole = readerText();
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, whole.size());
    const qsizetype end = std::clamp<qsizetype>(endOffset, start, whole.size());
    return whole.mid(start, end - start);
}

// One run without attributes over the whole text.
QString ReaderText::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace orvessa::app
