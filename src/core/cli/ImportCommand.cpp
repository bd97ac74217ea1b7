#include "core/cli/ImportCommand.h"

#include <algorithm>
#include <csignal>

#include "core/text/Format.h"

namespace korv::ImportCommand {

namespace {

std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty())
            text += ',';
        text += item;
    }
    return text;
}

}  // namespace

std::optional<std::vector<std::filesystem::path>> folders(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return std::nullopt;
    auto flag = std::find(std::next(arguments.begin()), arguments.end(), "--import");
    if (flag == arguments.end())
        return std::nullopt;
    // An empty argument names no folder (as a path it would mean the working
    // folder), so it adds nothing to the search.
    std::vector<std::filesystem::path> named;
    for (auto argument = std::next(flag); argument != arguments.end(); ++argument)
        if (!argument->empty())
            named.emplace_back(*argument);
    return named;
}

std::string summary(const GameState& state)
{
    std::vector<std::string> ready;
    for (const Title& title : GameFiles::titles())
        if (state.isReady(title))
            ready.push_back(title.key);
    return "ready\t" + joined(ready) + "\nmissing\t" + joined(state.missing);
}

namespace {

// Each backslash, tab and line feed written as a backslash and a letter.
std::string escaped(const std::string& field)
{
    std::string text;
    text.reserve(field.size());
    for (char c : field) {
        switch (c) {
        case '\\':
            text += "\\\\";
            break;
        case '\t':
            text += "\\t";
            break;
        case '\n':
            text += "\\n";
            break;
        default:
            text += c;
        }
    }
    return text;
}

// A reader that has gone away, or any other error writing a line, does not
// stop the import: the next line is tried again.
void printLine(std::ostream& out, const std::string& line)
{
    out << line << '\n';
    out.flush();
    out.clear();
}

void printLine(std::ostream& out, const std::string& kind, const std::string& field)
{
    printLine(out, kind + '\t' + escaped(field));
}

void printReport(std::ostream& out, std::optional<double> fraction, const std::string& message)
{
    if (fraction)
        printLine(out, "progress", fixed(*fraction, 3) + " " + message);
    else
        printLine(out, "status", message);
}

// Runs the import and prints its outcome: one "error" line, or the "done"
// lines and then the "note" lines.
void import(const std::vector<std::filesystem::path>& folders, std::ostream& out, const FreeSpaceProbe& freeSpace)
{
    Importer importer(
        [&out](std::optional<double> fraction, const std::string& message) { printReport(out, fraction, message); },
        freeSpace);
    try {
        importer.run(folders);
    } catch (const std::exception& error) {
        printLine(out, "error", error.what());
        return;
    }
    for (const std::string& entry : importer.done())
        printLine(out, "done", entry);
    for (const std::string& entry : importer.notes())
        printLine(out, "note", entry);
}

}  // namespace

void run(const std::vector<std::filesystem::path>& folders, std::ostream& out, const FreeSpaceProbe& freeSpace)
{
    // Output read by a program that stops reading must not kill the import.
    std::signal(SIGPIPE, SIG_IGN);
    import(folders, out, freeSpace);
    printLine(out, summary(GameState::current()));
}

}  // namespace korv::ImportCommand
