#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/steam/DownloadOutput.h"

namespace korv::test {

// Collects the events of a DownloadOutput and tells them as short texts:
// "qr WxH", "progress F NAME", "failed TEXT", "connecting", "signedIn", "finished"
// (with " NOTE" when it tells of a sign-in that stayed).
class EventLog {
public:
    DownloadOutput::Sink sink()
    {
        return [this](const DownloadEvent& event) { events.push_back(event); };
    }
    std::vector<std::string> texts() const;

    std::vector<DownloadEvent> events;
};

// A case of a table-driven test: its name also names the test.
struct NamedCase {
    const char* name;
};
inline std::ostream& operator<<(std::ostream& out, const NamedCase& c) { return out << c.name; }

// A text row from a picture: "#" is "█", anything else a space.
std::string blocks(const std::string& picture);

// The same row repeated.
std::vector<std::string> rows(int count, const std::string& picture);

// What run gives when it runs as a user without privileges who owns tree,
// a folder of the test's own temporary folder: in a child process when the
// test runs as root (who passes every permission), else here.
std::string unprivileged(const std::filesystem::path& tree, const std::function<std::string()>& run);

}  // namespace korv::test
