// orvessa-pictures POINTS.tsv OUTPUT-FOLDER
// Draws every point's picture listed in the points table into the folder,
// each also at twice the size beside it ("LI4@2x.jpg"), for scaled screens.

#include "orvessa/pictures/PictureFile.h"
#include "orvessa/pictures/PictureRenderer.h"
#include "orvessa/pictures/PointTable.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

using namespace orvessa::pictures;

int main(int argc, char *argv[])
{
    // Fonts need a QGuiApplication, a build machine may have no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: orvessa-pictures POINTS.tsv OUTPUT-FOLDER\n");
        return 2;
    }
    try {
        const std::vector<PointRow> rows = ReadPointTable(args[1]);
        const QDir output(args[2]);
        if (!output.mkpath(QStringLiteral(".")))
            throw std::runtime_error("cannot make the folder " + args[2].toStdString());
        PictureRenderer renderer;
        for (const PointRow &row : rows) {
            const QString path = output.filePath(row.file);
            SavePicture(renderer.render(row), path);
            SavePicture(renderer.render(row, 2), TwiceSizePath(path));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "orvessa-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
