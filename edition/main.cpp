// orvessa-edition: makes the editions (Jet 4 databases) the program carries
// and the tests and benchmarks read.
//
//   orvessa-edition build [--key KEY] [--raw-content] SOURCE OUT
//   orvessa-edition check [--profile NAME] [--pictures DIR] [--points FILE] SOURCE
//   orvessa-edition synth [--key KEY] N OUT
//   orvessa-edition --help | --version

#include "orvessa/edition/EditionBuild.h"
#include "orvessa/edition/EditionCheck.h"
#include "orvessa/jet4/Jet4PageFile.h"
#include "orvessa_settings.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstring>
#include <exception>
#include <new>
#include <iostream>
#include <string>
#include <vector>

using namespace orvessa::edition;

namespace {

constexpr char Usage[] = "usage: orvessa-edition build [--key KEY] [--raw-content] SOURCE OUT\n"
                         "       orvessa-edition check [--profile NAME] [--pictures DIR] [--points FILE] SOURCE\n"
                         "       orvessa-edition synth [--key KEY] N OUT\n"
                         "       orvessa-edition --help | --version\n";

constexpr char Help[] = "Makes the Jet 4 (Access 2000) editions that Orvessa carries.\n"
                        "\n"
                        "  build SOURCE OUT   write the edition kept as text in SOURCE (five TAB-separated\n"
                        "                     fields a line, a header line first) to the database OUT\n"
                        "  check SOURCE       check SOURCE against the edition's rules: one line per fault,\n"
                        "                     FILE:LINE: field: what is wrong, or a summary when it holds\n"
                        "  synth N OUT        write a synthetic edition of N entries to OUT\n"
                        "\n"
                        "  --key KEY          encipher the content with KEY (three ASCII digits) instead\n"
                        "                     of the configured content key\n"
                        "  --raw-content      store the content as the source gives it, unenciphered\n"
                        "  --profile NAME     check by the rules of NAME, general or acupuncture, instead\n"
                        "                     of the profile named in the file \"profile\" beside SOURCE\n"
                        "  --pictures DIR     also check that each entry's picture is in DIR, JPEG or GIF\n"
                        "                     as its name says\n"
                        "  --points FILE      also check each point's picture against FILE, the table its\n"
                        "                     picture is drawn from (acupuncture)\n"
                        "  --help             show this help and exit\n"
                        "  --version          show the version and exit\n"
                        "\n"
                        "Exit status: 0 done, 1 the edition could not be made or breaks a rule, 2 a bad\n"
                        "command line.\n";

int UsageError(const std::string &what)
{
    std::cerr << "orvessa-edition: " << what << "\n" << Usage;
    return 2;
}

bool IsContentKey(const std::string &key)
{
    return key.size() == 3 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Check(const std::filesystem::path &source, const CheckOptions &options)
{
    const CheckReport report = CheckEditionSource(source, options);
    for (const SourceFault &fault : report.faults)
        std::cout << FaultLine(fault) << "\n";
    if (report.stopped)
        std::cout << source.string() << ": " << CheckFaultLimit << " faults; the check stops there\n";
    const std::string checked = source.string() + ": " + std::to_string(report.entries) + " entries, profile "
                                + std::string(ProfileName(report.profile));
    if (!report.faults.empty()) {
        std::cerr << "orvessa-edition: " << checked << ": " << (report.stopped ? "at least " : "")
                  << report.faults.size() << " faults\n";
        return 1;
    }
    std::cout << checked << ": every rule holds\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    orvessa::jet4::RemoveTemporaryFileOnInterrupt();
    // Past a file-size limit a write then fails with EFBIG and the temporary
    // file goes with the error, where the signal would end the tool and leave it.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (argc < 2)
        return UsageError("no command");
    const std::string command = argv[1];
    if (argc == 2 && command == "--help") {
        std::cout << Usage << "\n" << Help;
        return 0;
    }
    if (argc == 2 && command == "--version") {
        std::cout << "orvessa-edition " << ORVESSA_VERSION << "\n";
        return 0;
    }
    BuildOptions options{orvessa::settings::ContentKey, false, EditionCreationDate()};
    CheckOptions checkOptions;
    std::vector<std::string> operands;
    for (int i = 2; i < argc; ++i) {
        const bool checking = command == "check";
        const bool pictures = std::strcmp(argv[i], "--pictures") == 0;
        if (checking && (pictures || std::strcmp(argv[i], "--points") == 0)) {
            if (i + 1 == argc)
                return UsageError(std::string(argv[i]) + " needs a value");
            (pictures ? checkOptions.pictures : checkOptions.points) = argv[++i];
        } else if (checking && std::strcmp(argv[i], "--profile") == 0) {
            if (++i == argc)
                return UsageError("--profile needs a value");
            checkOptions.profile = ProfileNamed(argv[i]);
            if (!checkOptions.profile)
                return UsageError(std::string("no profile named ") + argv[i] + "; there are general and acupuncture");
        } else if (!checking && std::strcmp(argv[i], "--key") == 0) {
            if (++i == argc)
                return UsageError("--key needs a value");
            options.key = argv[i];
            if (!IsContentKey(options.key))
                return UsageError("--key must be three ASCII digits, not '" + options.key + "'");
        } else if (std::strcmp(argv[i], "--raw-content") == 0 && command == "build") {
            options.rawContent = true;
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            return UsageError(std::string("unknown option ") + argv[i]);
        } else {
            operands.emplace_back(argv[i]);
        }
    }
    if (command != "build" && command != "synth" && command != "check")
        return UsageError("unknown command " + command);
    if (command == "check" && operands.size() != 1)
        return UsageError("check needs one operand");
    if (command != "check" && operands.size() != 2)
        return UsageError("needs two operands");

    try {
        if (command == "check")
            return Check(operands[0], checkOptions);
        if (command == "build") {
            BuildEdition(operands[0], operands[1], options);
        } else {
            std::size_t entries = 0;
            const std::string &n = operands[0];
            const auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), entries);
            if (error == std::errc::result_out_of_range)
                return UsageError("N is too large: " + n);
            if (error != std::errc() || end != n.data() + n.size() || n.empty())
                return UsageError("N must be a whole number, not " + n);
            BuildSyntheticEdition(entries, operands[1], options);
        }
    } catch (const std::bad_alloc &) {
        std::cerr << "orvessa-edition: not enough memory to " << command << " " << operands[0] << "\n";
        return 1;
    } catch (const std::exception &e) {
        std::cerr << "orvessa-edition: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
