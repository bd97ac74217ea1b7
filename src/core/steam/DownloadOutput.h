#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/steam/DownloadEvent.h"
#include "core/steam/QrImage.h"

namespace korv {

// The places and the time of one launched run of the downloader.
struct DownloadRun {
    std::filesystem::path gameFolder;  // the tool's -dir
    std::filesystem::path signInRoot;  // where its sign-in records lie
    std::chrono::system_clock::time_point startedAt;
};

// Reads the downloader's output into events and judges how a run ended.
// Not thread-safe: one thread feeds it and ends it.
class DownloadOutput {
public:
    using Sink = std::function<void(const DownloadEvent&)>;

    // Bytes of the longest line read whole: a longer one is cut there, and
    // each piece is read as a line of its own.
    static constexpr std::size_t longestLine = 64 * 1024;

    explicit DownloadOutput(Sink emit);

    // Takes a chunk of output; every complete line is handled in order.
    void take(std::string_view chunk);
    // Reads one line of text (valid UTF-8, without its line end).
    void handle(const std::string& line);
    // After the tool exited with status: forgets the sign-in, then emits the
    // one Failed or Finished event that ends the attempt, which also tells
    // of a sign-in that could not be forgotten.
    void ended(int status, bool cancelled, const DownloadRun& run);

private:
    // The end's message when it is a failure; none when it is a success.
    std::optional<std::string> failure(int status, bool cancelled) const;
    void takeLine(std::string_view bytes);
    void finishCode();
    bool signIn(const std::string& line);
    bool progress(const std::string& line);

    Sink emit_;
    std::string buffer_;
    std::vector<QrRow> qrRows_;
    std::optional<std::string> lastError_;
    bool notOwned_ = false;
    bool completed_ = false;
    bool signedIn_ = false;
};

}  // namespace korv
