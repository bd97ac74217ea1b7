#pragma once

#include "TestSupport.h"

namespace korv::test {

// The stand-in downloader for the Steam sheet's tests and pictures: it is
// the tool the model runs, over a complete fixture depot.
class StandInDownloader {
public:
    StandInDownloader();

    // Makes the model's next start run the stand-in, the run it makes:
    // "stepwise", "hang", ...; empty: a download that goes straight through.
    void setMode(const char* mode);
    // Lets a stepwise run go on to its next step; false when none runs.
    bool goOn() const;

private:
    TempDir depot_;
    TempDir records_;
};

}  // namespace korv::test
