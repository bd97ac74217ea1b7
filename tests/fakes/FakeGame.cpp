// A stand-in for the game executable. It records its arguments, one a line,
// in the file named by KORV_FAKE_GAME_RECORD, writes one line to each output
// stream, waits while the file named by KORV_FAKE_GAME_HOLD exists, and then
// kills itself with the signal KORV_FAKE_GAME_SIGNAL or exits with the status
// KORV_FAKE_GAME_EXIT (0 when unset), creating the file named by
// KORV_FAKE_GAME_DONE just before.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

int number(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? std::atoi(value) : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (const char* record = std::getenv("KORV_FAKE_GAME_RECORD")) {
        std::ofstream file(record, std::ios::trunc);
        for (int i = 1; i < argc; ++i)
            file << argv[i] << '\n';
    }
    std::fputs("game says hello on stdout\n", stdout);
    std::fflush(stdout);
    std::fputs("game says hello on stderr\n", stderr);
    if (const char* hold = std::getenv("KORV_FAKE_GAME_HOLD")) {
        while (std::filesystem::exists(hold))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (const char* done = std::getenv("KORV_FAKE_GAME_DONE"))
        std::ofstream{done};
    if (int signal = number("KORV_FAKE_GAME_SIGNAL")) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return number("KORV_FAKE_GAME_EXIT");
}
