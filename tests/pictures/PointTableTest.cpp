#include "orvessa/pictures/BodyView.h"
#include "orvessa/pictures/PictureRenderer.h"
#include "orvessa/pictures/PointTable.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace orvessa::pictures {

namespace {

const QString Header = QStringLiteral("file\tname\tcode\tview\tx\ty\tmore\n");

TEST(PointTable, parse_rowsWithAndWithoutMorePlaces)
{
    const auto rows =
        ParsePointTable(Header
                        + QStringLiteral("LI4.jpg\t合谷\tLI4\thand_back\t266\t194.5\t\n"
                                         "EX-UE9.gif\t八邪\tEX-UE9\thand_back\t240\t133\t184,145 212.5,133\n"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].file, QStringLiteral("LI4.jpg"));
    EXPECT_EQ(rows[0].name, QStringLiteral("合谷"));
    EXPECT_EQ(rows[0].code, QStringLiteral("LI4"));
    EXPECT_EQ(rows[0].view, QStringLiteral("hand_back"));
    EXPECT_EQ(rows[0].place, QPointF(266, 194.5));
    EXPECT_TRUE(rows[0].morePlaces.empty());
    ASSERT_EQ(rows[1].morePlaces.size(), 2u);
    EXPECT_EQ(rows[1].morePlaces[1], QPointF(212.5, 133));
}

TEST(PointTable, parse_faultyText_namesTheLine)
{
    const struct {
        const char *what;
        QString text;
        const char *message;
    } cases[] = {
        {"empty", QString(), "line 1"},
        {"other header", QStringLiteral("file\tname\n"), "line 1"},
        {"too few fields", Header + QStringLiteral("LI4.jpg\t合谷\tLI4\thand_back\t266\t194\n"), "line 2: 6 fields"},
        {"no number", Header + QStringLiteral("a\tb\tc\td\t1\t2\t\nLI4.jpg\t合谷\tLI4\thand_back\tx\t194\t\n"),
         "line 3: \"x\" is not a number"},
        {"bad place", Header + QStringLiteral("LI4.jpg\t合谷\tLI4\thand_back\t1\t2\t3;4\n"), "line 2: \"3;4\""},
        {"empty name", Header + QStringLiteral("LI4.jpg\t\tLI4\thand_back\t1\t2\t\n"), "line 2: the field \"name\""},
    };
    for (const auto &c : cases) {
        try {
            ParsePointTable(c.text);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const PointTableError &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(PointTable, read_missingFile_throws)
{
    EXPECT_THROW(ReadPointTable(QStringLiteral("no/such/points.tsv")), PointTableError);
}

// The shipped table: every point of the edition once, in the edition's order,
// under the picture name the entries' text uses.
std::vector<QString> EditionCodes()
{
    const std::pair<const char *, int> meridians[] = {{"LU", 11}, {"LI", 20}, {"ST", 45}, {"SP", 21}, {"HT", 9},
                                                      {"SI", 19}, {"BL", 67}, {"KI", 27}, {"PC", 9},  {"TE", 23},
                                                      {"GB", 44}, {"LR", 14}, {"GV", 28}, {"CV", 24}};
    std::vector<QString> codes;
    for (const auto &[meridian, count] : meridians)
        for (int i = 1; i <= count; ++i)
            codes.push_back(QString::fromLatin1(meridian) + QString::number(i));
    for (const char *extra : {"EX-HN1", "EX-HN3", "EX-HN4", "EX-HN5", "EX-HN7", "EX-HN12", "EX-HN13", "EX-B1", "EX-B2",
                              "EX-B7", "EX-UE11", "EX-UE10", "EX-UE9", "EX-LE10"})
        codes.push_back(QString::fromLatin1(extra));
    return codes;
}

TEST(ShippedPointTable, everyPointOnceInOrder_underThePictureNamesTheEntriesUse)
{
    const auto rows = ReadPointTable(QStringLiteral(ORVESSA_POINTS_TSV));
    const auto codes = EditionCodes();
    ASSERT_EQ(rows.size(), codes.size());
    std::set<QString> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PointRow &row = rows[i];
        EXPECT_EQ(row.code, codes[i]) << "row " << i + 1;
        const bool gif = row.code.startsWith(QLatin1String("CV")) || row.code.startsWith(QLatin1String("EX-"));
        EXPECT_EQ(row.file, row.code + (gif ? QStringLiteral(".gif") : QStringLiteral(".jpg")))
            << row.code.toStdString();
        EXPECT_TRUE(names.insert(row.name).second) << "name twice: " << row.name.toStdString();
    }
}

TEST(ShippedPointTable, everyPlaceLiesOnItsViewsBody)
{
    std::map<QString, QPainterPath> bodies;
    for (const PointRow &row : ReadPointTable(QStringLiteral(ORVESSA_POINTS_TSV))) {
        const BodyView *view = FindBodyView(row.view.toStdString());
        ASSERT_NE(view, nullptr) << row.code.toStdString() << ": no view " << row.view.toStdString();
        if (!bodies.count(row.view))
            bodies.emplace(row.view, BodySilhouette(*view));
        const QPainterPath &body = bodies.at(row.view);
        std::vector<QPointF> places{row.place};
        places.insert(places.end(), row.morePlaces.begin(), row.morePlaces.end());
        for (QPointF p : places)
            EXPECT_TRUE(body.contains(p))
                << row.code.toStdString() << " at " << p.x() << "," << p.y() << " is off " << row.view.toStdString();
    }
}

} // namespace

} // namespace orvessa::pictures
