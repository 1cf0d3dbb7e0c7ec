// orvessa-edition-check SOURCE.tsv POINTS.tsv IMAGES-FOLDER ENTRY-COUNT [DATABASE.mdb]
// Checks the edition's source against every rule, and the database built from
// it (read by mdbtools) against the source, and lists each fault.

#include "EditionRules.h"
#include "PeerReaders.h"
#include "orvessa_settings.h"

#include <QCoreApplication>
#include <cstdio>
#include <stdexcept>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv); // for the image plugins
    const QStringList args = app.arguments();
    bool countOk = false;
    const int count = args.size() == 5 || args.size() == 6 ? args[4].toInt(&countOk) : 0;
    if (!countOk) {
        std::fprintf(stderr,
                     "usage: orvessa-edition-check SOURCE.tsv POINTS.tsv IMAGES-FOLDER ENTRY-COUNT [DATABASE.mdb]\n");
        return 2;
    }
    EditionExpectations expected{count, {}, args[3]};
    std::vector<std::string> problems;
    try {
        expected.points = ReadPointTable(args[2]);
    } catch (const PointTableError &e) {
        problems.push_back(e.what());
    }
    const EditionEntries source = ReadEditionEntries(args[1].toStdString());
    problems.insert(problems.end(), source.problems.begin(), source.problems.end());
    for (std::string &problem : CheckEdition(source.entries, expected))
        problems.push_back(std::move(problem));
    if (args.size() == 6) {
        try {
            const auto rows = peers::RowsByMdbExport(args[5].toStdString(), "data");
            for (std::string &problem : CheckBuiltRows(source.entries, rows, orvessa::settings::ContentKey))
                problems.push_back(std::move(problem));
        } catch (const std::runtime_error &e) {
            problems.push_back(std::string("the database cannot be read: ") + e.what());
        }
    }

    for (const std::string &problem : problems)
        std::printf("%s\n", problem.c_str());
    std::printf("%zu entries checked, %zu faults\n", source.entries.size(), problems.size());
    return problems.empty() ? 0 : 1;
}
