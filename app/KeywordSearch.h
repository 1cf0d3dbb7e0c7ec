#pragma once
// What the keyword search makes of the typed keyword, the query it runs for a
// search mode, and the status text it reports.

#include <QString>

namespace orvessa::app {

// The typed text with every "穴", then every "*", then every blank (U+0020)
// taken out; nothing else is removed or escaped, so "%" and "_" stay wildcards.
QString CleanKeyword(QString typed);

// "%" + the cleaned keyword + "%": the value bound to each of the query's
// parameters. The keyword never becomes part of a query's text.
QString SearchPattern(const QString &typed);

// "关于" + the text as typed + "的信息,共搜索到" + found + "条".
QString SearchStatusText(const QString &typed, int found);

struct SearchQuery {
    const char *text; // every `?` takes the pattern
    int parameterCount;
};

// "模糊" searches the title and 内容1; the other mode, "精确", the title alone.
SearchQuery SearchQueryFor(const QString &modeText);

} // namespace orvessa::app
