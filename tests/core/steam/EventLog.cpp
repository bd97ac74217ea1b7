#include "EventLog.h"

#include <sstream>

namespace korv::test {

namespace {

struct Describe {
    std::string operator()(const DownloadEvents::Qr& qr) const
    {
        return "qr " + std::to_string(qr.image.width) + "x" + std::to_string(qr.image.height);
    }
    std::string operator()(const DownloadEvents::Progress& progress) const
    {
        std::ostringstream out;
        out << "progress " << progress.fraction << " " << progress.file;
        return out.str();
    }
    std::string operator()(const DownloadEvents::Failed& failed) const { return "failed " + failed.message; }
    std::string operator()(const DownloadEvents::Connecting&) const { return "connecting"; }
    std::string operator()(const DownloadEvents::SignedIn&) const { return "signedIn"; }
    std::string operator()(const DownloadEvents::Finished&) const { return "finished"; }
};

}  // namespace

std::vector<std::string> EventLog::texts() const
{
    std::vector<std::string> out;
    for (const DownloadEvent& event : events)
        out.push_back(std::visit(Describe{}, event));
    return out;
}

std::string blocks(const std::string& picture)
{
    std::string row;
    for (char c : picture)
        row += c == '#' ? "\u2588" : " ";
    return row;
}

std::vector<std::string> rows(int count, const std::string& picture)
{
    return std::vector<std::string>(static_cast<std::size_t>(count), blocks(picture));
}

}  // namespace korv::test
