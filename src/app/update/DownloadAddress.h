#pragma once

#include <QUrl>

#include <optional>
#include <string>

namespace korv {

// A download address from the update feed as the user may be sent to it: a
// URL in strict syntax with the https scheme, a host, and neither user name
// nor password; none otherwise.
std::optional<QUrl> downloadAddress(const std::string& text);

// The same judgement in the form the feed decoder takes.
bool isDownloadAddress(const std::string& text);

}  // namespace korv
