#pragma once

#include <string>
#include <variant>

#include "core/steam/QrImage.h"

namespace korv {

// What a download attempt tells its owner, as the core produces it.
namespace DownloadEvents {
struct Qr {
    GreyImage image;
};
struct Progress {
    double fraction;   // 0 to 1
    std::string file;  // the file name, without its folder
};
struct Failed {
    std::string message;  // complete user-facing text
};
struct Connecting {};
struct SignedIn {};
struct Finished {
    std::string signInNote;  // complete user-facing text when the sign-in stayed; empty when it went
};
}  // namespace DownloadEvents

using DownloadEvent = std::variant<DownloadEvents::Qr, DownloadEvents::Progress, DownloadEvents::Failed,
                                   DownloadEvents::Connecting, DownloadEvents::SignedIn, DownloadEvents::Finished>;

}  // namespace korv
