#include "cli/ImportCommand.h"

#include <algorithm>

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

void run(const std::vector<std::filesystem::path>& /*folders*/, std::ostream& out)
{
    out << summary(GameState::current()) << '\n';
    out.flush();
}

}  // namespace korv::ImportCommand
