// Plays the downloader's part in the tests: takes its thirteen arguments,
// copies the files of a fixture depot (FAKE_DEPOT) that the file list selects
// into -dir, prints a real QR code, the sign-in, progress and the total, and
// writes a sign-in record as the tool does. FAKE_DEPOT_MODE chooses the run:
// "success" (the default), "notowned", "fail", "connecting" (waits until
// terminated before any code), "hang" (signs in, then waits until
// terminated), "stubborn" (as "hang", but it and a helper process it starts
// ignore SIGTERM), "chunked" (success, written in odd-sized pieces with CR LF
// line ends and an invalid UTF-8 byte) or "stepwise" (success, waiting for
// SIGUSR1 after each code and after the first progress line, so that a test
// can look at each step). FAKE_DEPOT_RECORD, when set, names a file that
// receives the process id, the working folder and the arguments.
#include <signal.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "QrText.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    fs::path fileList;
    fs::path dir;
};

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool parse(int argc, char** argv, Options& options)
{
    if (argc != 14)
        return false;
    std::vector<std::string> expected{"-app",   KORV_STEAM_APP_ID,
                                      "-depot", KORV_STEAM_DEPOT_ID,
                                      "-os",    "windows",
                                      "-qr",    "-filelist",
                                      argv[9],  "-dir",
                                      argv[11], "-max-downloads",
                                      "8"};
    for (int i = 1; i < argc; ++i)
        if (argv[i] != expected[i - 1])
            return false;
    options = {argv[9], argv[11]};
    return !options.fileList.empty() && !options.dir.empty();
}

void record(int argc, char** argv)
{
    std::string file = environment("FAKE_DEPOT_RECORD");
    if (file.empty())
        return;
    std::ofstream out(file);
    out << getpid() << '\n' << fs::current_path().string() << '\n';
    for (int i = 1; i < argc; ++i)
        out << argv[i] << '\n';
}

// Everything printed goes through here: whole in one write, or in pieces.
class Output {
public:
    explicit Output(bool chunked) : chunked_(chunked) {}

    void line(const std::string& text) { pending_ += text + (chunked_ ? "\r\n" : "\n"); }

    void flush()
    {
        static constexpr std::size_t pieces[] = {7, 13, 1, 29, 3, 64};
        std::size_t at = 0;
        for (std::size_t i = 0; at < pending_.size(); ++i) {
            std::size_t size = chunked_ ? pieces[i % std::size(pieces)] : pending_.size();
            write(pending_.substr(at, size));
            at += size;
            if (chunked_)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        pending_.clear();
    }

private:
    static void write(const std::string& bytes)
    {
        for (std::size_t done = 0; done < bytes.size();) {
            ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                std::exit(3);
            done += static_cast<std::size_t>(n);
        }
    }

    bool chunked_;
    std::string pending_;
};

// Where a stepwise run shows what it printed and waits for SIGUSR1.
class Pauses {
public:
    explicit Pauses(bool on) : on_(on)
    {
        sigemptyset(&go_);
        sigaddset(&go_, SIGUSR1);
        if (on_)
            sigprocmask(SIG_BLOCK, &go_, nullptr);
    }

    void pause(Output& out) const
    {
        if (!on_)
            return;
        out.flush();
        int received = 0;
        sigwait(&go_, &received);
    }

private:
    bool on_;
    sigset_t go_;
};

void printCode(Output& out, const std::string& text)
{
    for (const std::string& row : korv::fake::qrText(text))
        out.line(row);
}

fs::path isolatedStorage()
{
    fs::path data = environment("XDG_DATA_HOME");
    if (!data.is_absolute())
        data = fs::path(environment("HOME")) / ".local" / "share";
    return data / "IsolatedStorage";
}

void signIn(Output& out)
{
    fs::path folder = isolatedStorage() / "k2rqv0xd.mfa" / "Url.3x1cbmwq" / "AssemFiles";
    fs::create_directories(folder);
    std::ofstream(folder / "account.config") << "signed in\n";
    out.line(" Done!");
    out.line("Got 3 licenses for account!");
}

std::vector<std::regex> selections(const fs::path& fileList)
{
    std::vector<std::regex> patterns;
    std::ifstream in(fileList);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("regex:"))
            patterns.emplace_back(line.substr(6));
    return patterns;
}

struct DepotFile {
    std::string depotPath;
    fs::path source;
    long long size;
};

std::vector<DepotFile> selectedFiles(const fs::path& depot, const std::vector<std::regex>& patterns)
{
    std::vector<DepotFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(depot)) {
        if (!entry.is_regular_file())
            continue;
        std::string depotPath = fs::relative(entry.path(), depot).generic_string();
        if (std::any_of(patterns.begin(), patterns.end(),
                        [&](const std::regex& pattern) { return std::regex_search(depotPath, pattern); }))
            files.push_back({depotPath, entry.path(), static_cast<long long>(entry.file_size())});
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.depotPath < b.depotPath; });
    return files;
}

// The tool's "{0,6:#00.00}% {1}".
std::string progressLine(double percent, const std::string& path)
{
    char number[32];
    std::snprintf(number, sizeof number, "%05.2f", percent);
    char text[40];
    std::snprintf(text, sizeof text, "%6s%%", number);
    return std::string(text) + " " + path;
}

// Copies the selected files; the tool reports files as they finish, and with
// several downloads at once the reported values do not always rise.
void download(Output& out, const Pauses& pauses, const Options& options, bool chunked)
{
    std::vector<DepotFile> files = selectedFiles(environment("FAKE_DEPOT"), selections(options.fileList));
    long long total = 0;
    for (const DepotFile& file : files)
        total += file.size;
    std::vector<double> percents;
    long long done = 0;
    for (const DepotFile& file : files) {
        fs::path target = options.dir / file.depotPath;
        fs::create_directories(target.parent_path());
        fs::copy_file(file.source, target, fs::copy_options::overwrite_existing);
        done += file.size;
        percents.push_back(total > 0 ? 100.0 * done / total : 100.0);
    }
    if (percents.size() >= 2)
        std::swap(percents[0], percents[1]);
    for (std::size_t i = 0; i < files.size(); ++i) {
        out.line(progressLine(percents[i], (options.dir / files[i].depotPath).string()));
        if (i == 0)
            pauses.pause(out);
    }
    if (chunked)
        out.line(progressLine(1, (options.dir / "Data/BAD\xFFNAME.MEG").string()));
    out.line("Total downloaded: " + std::to_string(total) + " bytes (" + std::to_string(total) +
             " bytes uncompressed) from 1 depots");
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "fake downloader: unexpected arguments\n";
        return 2;
    }
    record(argc, argv);
    fs::create_directories(options.dir / ".DepotDownloader");
    std::string mode = environment("FAKE_DEPOT_MODE");
    Output out(mode == "chunked");
    const Pauses pauses(mode == "stepwise");
    out.line("Connecting to Steam3...");
    if (mode == "connecting") {
        out.flush();
        for (;;)
            pause();
    }
    out.line("Use the Steam Mobile App to sign in with this QR code:");
    printCode(out, "https://s.team/q/1/5830271946180537");
    out.line("");
    pauses.pause(out);
    if (mode == "fail") {
        out.line("Unable to login to Steam3: TryAnotherCM");
        out.flush();
        return 1;
    }
    out.line("The QR code has changed:");
    printCode(out, "https://s.team/q/1/7719402255318864");
    out.line("");
    pauses.pause(out);
    signIn(out);
    if (mode == "stubborn") {
        signal(SIGTERM, SIG_IGN);
        if (fork() == 0)  // the helper, with the stop ignored as well
            for (;;)
                pause();
    }
    if (mode == "hang" || mode == "stubborn") {
        out.flush();
        for (;;)
            pause();
    }
    if (mode == "notowned") {
        out.line(std::string("App ") + KORV_STEAM_APP_ID + " (x) is not available from this account.");
        out.flush();
        return 1;
    }
    download(out, pauses, options, mode == "chunked");
    out.flush();  // the last lines go out right before the exit
    return 0;
}
