#include "StandInDownloader.h"

#include <signal.h>

#include <fstream>

#include <QByteArray>

namespace korv::test {

StandInDownloader::StandInDownloader() { makeCollection(depot_.path()); }

void StandInDownloader::setMode(const char* mode)
{
    // Set for each run: a test or a scene in between may have pointed the
    // model at another tool.
    qputenv("KORV_DEPOTDOWNLOADER", KORV_FAKE_DOWNLOADER);
    qputenv("FAKE_DEPOT", depot_.path().c_str());
    qputenv("FAKE_DEPOT_RECORD", (records_ / "run").c_str());
    qputenv("FAKE_DEPOT_MODE", mode);
    std::filesystem::remove(records_ / "run");
}

bool StandInDownloader::goOn() const
{
    pid_t pid = 0;
    std::ifstream(records_ / "run") >> pid;
    return pid > 0 && kill(pid, SIGUSR1) == 0;
}

}  // namespace korv::test
