// orvessa-edition-check SOURCE.tsv IMAGES-FOLDER ENTRY-COUNT DATABASE.mdb
// The shipped edition as built: its entry count, its pictures as Qt decodes
// them and the database (read by mdbtools) against the source; lists each
// fault. The source's own rules are orvessa-edition check's.

#include "BuiltEdition.h"
#include "PeerReaders.h"
#include "orvessa_settings.h"

#include <QCoreApplication>
#include <cstdio>
#include <stdexcept>

using namespace orvessa::edition;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv); // for the image plugins
    const QStringList args = app.arguments();
    bool countOk = false;
    const std::size_t count = args.size() == 5 ? args[3].toUInt(&countOk) : 0;
    if (!countOk) {
        std::fprintf(stderr, "usage: orvessa-edition-check SOURCE.tsv IMAGES-FOLDER ENTRY-COUNT DATABASE.mdb\n");
        return 2;
    }
    const EditionEntries source = ReadEditionEntries(args[1].toStdString());
    std::vector<std::string> problems = source.problems;
    if (source.entries.size() != count)
        problems.push_back(std::to_string(source.entries.size()) + " entries, not " + std::to_string(count));
    for (std::string &problem : CheckBuiltPictures(source.entries, args[2]))
        problems.push_back(std::move(problem));
    try {
        const auto rows = peers::RowsByMdbExport(args[4].toStdString(), "data");
        for (std::string &problem : CheckBuiltRows(source.entries, rows, orvessa::settings::ContentKey))
            problems.push_back(std::move(problem));
    } catch (const std::runtime_error &e) {
        problems.push_back(std::string("the database cannot be read: ") + e.what());
    }

    for (const std::string &problem : problems)
        std::printf("%s\n", problem.c_str());
    std::printf("%zu entries checked, %zu faults\n", source.entries.size(), problems.size());
    return problems.empty() ? 0 : 1;
}
