#pragma once
// points.tsv: where each picture marks its point. UTF-8, TAB-separated, one
// header line, then per picture: file, name, code, view, x, y, more.
// x and y are pixels in the view's drawing; `more` lists further places
// ("x,y x,y ...") for a point that is a group of spots (e.g. 十宣 on every
// fingertip), and is empty otherwise.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace orvessa::pictures {

struct PointRow {
    QString file; // "LI4.jpg"
    QString name; // "合谷"
    QString code; // "LI4"
    QString view; // a BodyView id, e.g. "hand_back"
    QPointF place;
    std::vector<QPointF> morePlaces;
};

class PointTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The rows of a points.tsv text; throws PointTableError naming the line at
// fault (wrong header, wrong number of fields, a number that is none).
std::vector<PointRow> ParsePointTable(const QString &text);

// The same, read from a file; a missing or unreadable file throws too.
std::vector<PointRow> ReadPointTable(const QString &path);

// The header line the table starts with.
QStringList PointTableHeader();

} // namespace orvessa::pictures
