#include "KeywordSearch.h"

namespace orvessa::app {

QString CleanKeyword(QString typed)
{
    return typed.remove(QChar(u'穴')).remove(QChar(u'*')).remove(QChar(u' '));
}

QString SearchPattern(const QString &typed)
{
    return u'%' + CleanKeyword(typed) + u'%';
}

QString SearchStatusText(const QString &typed, int found)
{
    return QStringLiteral("关于") + typed + QStringLiteral("的信息,共搜索到") + QString::number(found)
           + QStringLiteral("条");
}

SearchQuery SearchQueryFor(const QString &modeText)
{
    if (modeText == QStringLiteral("模糊"))
        return {"Select * from data where 标题 like ? or 内容1 like ?", 2};
    return {"Select * from data where 标题 like ?", 1};
}

} // namespace orvessa::app
