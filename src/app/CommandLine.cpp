/*
 * Walks the arguments in order and settles on the first that is an option, so whatever follows it
 * is not looked at. The text goes to the streams passed in and the exit status goes back to the
 * caller, which does the exiting; an empty result means that no option was found.
 */
#include "app/CommandLine.h"

#include "core/gamedata/AppInfo.h"

namespace korv::CommandLine {

namespace {

const std::string command = KORV_LAUNCHER_NAME;

void printUsage(std::ostream& out)
{
    out << "Usage: " << command << " [--import [FOLDER]...]\n"
        << "       " << command << " --help | --version\n"
        << "\n"
        << "Without options, opens the window of " << AppInfo::displayName() << ".\n"
        << "\n"
        << "  --import [FOLDER]...  import the collection found in the first FOLDER that\n"
        << "                        holds one, print the outcome as tab-separated lines\n"
        << "                        and exit; every argument after it is a folder\n"
        << "  --help                print this help and exit\n"
        << "  --version             print the version and exit\n"
        << "\n"
        << "Environment:\n"
        << "  KORV_HOME             one folder for the game files, saved games and logs\n"
        << "  KORV_DEPOTDOWNLOADER  the DepotDownloader program for Steam downloads\n"
        << "\n"
        << "More in the manual page: man " << command << "\n";
}

// The size test keeps front() off an empty argument and leaves a lone "-" as an ordinary argument.
bool isOption(const std::string& argument) { return argument.size() > 1 && argument.front() == '-'; }

}  // namespace

std::optional<int> answer(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    // For "x --version --bad" after the program's path, x is passed over, the version is printed
    // and the status is 0.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help") {
            printUsage(out);
            return 0;
        }
        if (argument == "--version") {
            out << AppInfo::displayName() << ' ' << AppInfo::version() << '\n';
            return 0;
        }
        // Tested after the known options, which start with "-" too. An "--import" that got this
        // far would be refused as unknown.
        if (isOption(argument)) {
            err << command << ": unknown option '" << argument << "'\n"
                << "Try '" << command << " --help' for the options.\n";
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace korv::CommandLine
