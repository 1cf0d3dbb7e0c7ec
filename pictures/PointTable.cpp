#include "orvessa/pictures/PointTable.h"

#include <QFile>

namespace orvessa::pictures {

namespace {

[[noreturn]] void fail(int lineNumber, const QString &what)
{
    throw PointTableError(QStringLiteral("points table line %1: %2").arg(lineNumber).arg(what).toStdString());
}

double number(const QString &field, int lineNumber)
{
    bool ok = false;
    const double value = field.toDouble(&ok);
    if (!ok)
        fail(lineNumber, QStringLiteral("\"%1\" is not a number").arg(field));
    return value;
}

std::vector<QPointF> morePlaces(const QString &field, int lineNumber)
{
    std::vector<QPointF> places;
    for (const QString &pair : field.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList xy = pair.split(u',');
        if (xy.size() != 2)
            fail(lineNumber, QStringLiteral("\"%1\" is not a place \"x,y\"").arg(pair));
        places.emplace_back(number(xy[0], lineNumber), number(xy[1], lineNumber));
    }
    return places;
}

} // namespace

QStringList PointTableHeader()
{
    return {QStringLiteral("file"), QStringLiteral("name"), QStringLiteral("code"), QStringLiteral("view"),
            QStringLiteral("x"),    QStringLiteral("y"),    QStringLiteral("more")};
}

std::vector<PointRow> ParsePointTable(const QString &text)
{
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.first().split(u'\t') != PointTableHeader())
        fail(1, QStringLiteral("the header must be \"%1\"").arg(PointTableHeader().join(u'\t')));

    std::vector<PointRow> rows;
    for (int i = 1; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        const QStringList fields = lines[i].split(u'\t');
        if (fields.size() != PointTableHeader().size())
            fail(lineNumber,
                 QStringLiteral("%1 fields instead of %2").arg(fields.size()).arg(PointTableHeader().size()));
        for (int f = 0; f < 4; ++f)
            if (fields[f].isEmpty())
                fail(lineNumber, QStringLiteral("the field \"%1\" is empty").arg(PointTableHeader()[f]));
        rows.push_back({fields[0], fields[1], fields[2], fields[3],
                        QPointF(number(fields[4], lineNumber), number(fields[5], lineNumber)),
                        morePlaces(fields[6], lineNumber)});
    }
    return rows;
}

std::vector<PointRow> ReadPointTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PointTableError(
            QStringLiteral("cannot read the points table %1: %2").arg(path, file.errorString()).toStdString());
    return ParsePointTable(QString::fromUtf8(file.readAll()));
}

} // namespace orvessa::pictures
