// orvessa-edition-check SOURCE.tsv POINTS.tsv IMAGES-FOLDER ENTRY-COUNT
// Checks the edition's source against every rule and lists each fault.

#include "EditionRules.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv); // for the image plugins
    const QStringList args = app.arguments();
    bool countOk = false;
    const int count = args.size() == 5 ? args[4].toInt(&countOk) : 0;
    if (!countOk) {
        std::fprintf(stderr, "usage: orvessa-edition-check SOURCE.tsv POINTS.tsv IMAGES-FOLDER ENTRY-COUNT\n");
        return 2;
    }
    EditionExpectations expected{count, {}, args[3]};
    std::vector<std::string> problems;
    try {
        expected.points = ReadPointTable(args[2]);
    } catch (const PointTableError &e) {
        problems.push_back(e.what());
    }
    const EditionSource source = ReadEditionSource(args[1]);
    for (const std::string &problem : CheckEdition(source, expected))
        problems.push_back(problem);

    for (const std::string &problem : problems)
        std::printf("%s\n", problem.c_str());
    std::printf("%zu entries checked, %zu faults\n", source.entries.size(), problems.size());
    return problems.empty() ? 0 : 1;
}
