#include "cli/ImportCommand.h"

#include <algorithm>

#include "text/Format.h"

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
    return std::vector<std::filesystem::path>(std::next(flag), arguments.end());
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

void printLine(std::ostream& out, const std::string& line)
{
    out << line << '\n';
    out.flush();
}

void printReport(std::ostream& out, std::optional<double> fraction, const std::string& message)
{
    printLine(out, fraction ? "progress\t" + fixed(*fraction, 3) + " " + message : "status\t" + message);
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
        printLine(out, std::string("error\t") + error.what());
        return;
    }
    for (const std::string& entry : importer.done())
        printLine(out, "done\t" + entry);
    for (const std::string& entry : importer.notes())
        printLine(out, "note\t" + entry);
}

}  // namespace

void run(const std::vector<std::filesystem::path>& folders, std::ostream& out, const FreeSpaceProbe& freeSpace)
{
    import(folders, out, freeSpace);
    printLine(out, summary(GameState::current()));
}

}  // namespace korv::ImportCommand
