/*
 * Turns the downloader's raw output into events and judges how the run ended. take cuts the bytes
 * into lines, takeLine makes them valid text, and handle tries each line against the known kinds
 * in a fixed order. QR rows gather until a line of another kind arrives, and only then is their
 * picture emitted. The flags and the last error noted on the way decide the outcome in ended, so
 * the output has to be taken before that call.
 */
#include "core/steam/DownloadOutput.h"

#include <algorithm>
#include <charconv>

#include "core/steam/LinePatterns.h"
#include "core/steam/SignIn.h"
#include "core/steam/Utf8.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t shortestCode = 21;  // rows of the smallest QR code

constexpr const char* keptHint = " What was downloaded is kept: sign in again to finish.";

bool contains(const std::string& line, std::string_view part) { return line.find(part) != std::string::npos; }

bool isFailureLine(const std::string& line)
{
    // The first three phrases count only at the start of a line, the last two anywhere in it and
    // only with their capital letter.
    return line.starts_with("Failed to authenticate") || line.starts_with("Could not connect") ||
           line.starts_with("Unable to") || contains(line, "Error") || contains(line, "Exception");
}

std::string_view trimmedCarriageReturns(std::string_view text)
{
    // take cuts at line feeds alone, so a CR LF ending leaves its carriage return here. One left
    // in front would defeat the starts_with tests in handle.
    while (!text.empty() && text.front() == '\r')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    return text;
}

}  // namespace

DownloadOutput::DownloadOutput(Sink emit) : emit_(std::move(emit)) {}

void DownloadOutput::take(std::string_view chunk)
{
    // What waits in the buffer holds no line feed, so only the new bytes are searched.
    const std::size_t searched = buffer_.size();
    buffer_.append(chunk);
    const std::string_view bytes(buffer_);
    std::size_t start = 0;
    // Without a line feed end is npos, and end - start is then far larger than longestLine, which
    // leads to the cut or the break below.
    for (std::size_t end = bytes.find('\n', searched);;) {
        if (end - start <= longestLine) {  // never true while no line feed is found
            takeLine(bytes.substr(start, end - start));
            start = end + 1;
            end = bytes.find('\n', start);
        } else if (bytes.size() - start > longestLine) {
            // Output without line feeds must not grow the buffer without bound.
            takeLine(bytes.substr(start, longestLine));
            // end stays where it was, so the rest of a long line is measured against the same line
            // feed: 150,000 bytes are read as pieces of 65,536, 65,536 and 18,928.
            start += longestLine;
        } else {
            break;
        }
    }
    // At most longestLine bytes of an unfinished line remain. The erase must follow the loop
    // because the views handed to takeLine point into the buffer.
    buffer_.erase(0, start);
}

void DownloadOutput::takeLine(std::string_view bytes)
{
    // A cut at longestLine can fall inside a character, whose halves then come out as replacement
    // characters.
    std::string text = decodeUtf8(bytes);
    handle(std::string(trimmedCarriageReturns(text)));
}

void DownloadOutput::handle(const std::string& line)
{
    if (std::optional<QrRow> row = QrImage::row(line)) {
        // One row more than the tallest code holds is enough to make it none.
        if (qrRows_.size() <= QrImage::largestSide)
            qrRows_.push_back(std::move(*row));
        return;
    }
    // Any line that is no row closes the code, even an empty one; a line of 20 or more spaces is
    // still a row of light modules.
    finishCode();
    if (signIn(line))
        return;
    if (contains(line, "is not available from this account")) {
        notOwned_ = true;
        return;
    }
    if (progress(line))
        return;
    if (line.starts_with("Total downloaded:")) {
        completed_ = true;
        return;
    }
    if (isFailureLine(line))
        lastError_ = line;
}

void DownloadOutput::finishCode()
{
    // Lines of spaces also pass as rows, so a short group is dropped without an event. The rows
    // are cleared either way, or they would end up in the next code.
    if (qrRows_.size() >= shortestCode)
        if (std::optional<GreyImage> picture = QrImage::image(qrRows_))
            emit_(DownloadEvents::Qr{std::move(*picture)});
    qrRows_.clear();
}

bool DownloadOutput::signIn(const std::string& line)
{
    if (!line.starts_with("Success!") && !LinePatterns::isLicenseCount(line))
        return false;
    // Both kinds of line may occur in one run, but the event goes out once.
    if (!signedIn_) {
        signedIn_ = true;
        emit_(DownloadEvents::SignedIn{});
    }
    return true;
}

bool DownloadOutput::progress(const std::string& line)
{
    std::optional<LinePatterns::ProgressLine> found = LinePatterns::progress(line);
    if (!found)
        return false;
    double percent = 0;
    const char* first = found->number.data();
    const char* last = first + found->number.size();
    auto [end, error] = std::from_chars(first, last, percent);
    // "42.5" gives 0.425, and anything above 100 is held at 1. A number that cannot be converted
    // emits nothing, yet the line still counts as progress, so an "Error" in its file name is not
    // taken for a failure.
    if (error == std::errc() && end == last)
        emit_(DownloadEvents::Progress{std::min(percent / 100, 1.0), found->fileName});
    return true;
}

std::optional<std::string> DownloadOutput::failure(int status, bool cancelled) const
{
    // A missing licence outranks the exit status and any noted error, but not the user's own stop.
    if (notOwned_ && !cancelled)
        return "This Steam account does not own the Korrath Lumivar Collection, so Steam will not give out its "
               "files. Buy it on Steam (or use your Halvard app copy: add its folder instead). A copy shared "
               "through Steam Family can't be downloaded this way.";
    if (cancelled)
        return std::string("The Steam download was stopped.") + keptHint;
    // Success needs both a zero status and the "Total downloaded:" line; error lines seen on the
    // way do not matter then.
    if (status == 0 && completed_)
        return std::nullopt;
    if (lastError_)
        return "The Steam download stopped: " + *lastError_ + keptHint;
    return std::string("The Steam download stopped.") + keptHint;
}

void DownloadOutput::ended(int status, bool cancelled, const DownloadRun& run)
{
    // The user asked to be forgotten: a sign-in that stayed is told with the outcome.
    std::optional<std::string> signInNote = SignIn::forget(run.signInRoot, run.startedAt);
    if (std::optional<std::string> message = failure(status, cancelled)) {
        emit_(DownloadEvents::Failed{signInNote ? *message + " " + *signInNote : std::move(*message)});
        return;
    }
    std::error_code ignored;
    // Reached on success only: after a failure the tool's folder stays beside the files that were
    // kept. A removal that fails does not change the outcome.
    fs::remove_all(run.gameFolder / ".DepotDownloader", ignored);
    emit_(DownloadEvents::Finished{signInNote.value_or("")});
}

}  // namespace korv
