#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "steam/DownloadOutput.h"

namespace korv::test {

// Collects the events of a DownloadOutput and tells them as short texts:
// "qr WxH", "progress F NAME", "failed TEXT", "connecting", "signedIn", "finished".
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

}  // namespace korv::test
