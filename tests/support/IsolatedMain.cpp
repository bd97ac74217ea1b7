// A GoogleTest main whose process never sees the real home folder: the code
// under test may write below the support folder (the game files' lock).
#include <gtest/gtest.h>

#include "TestSupport.h"

int main(int argc, char** argv)
{
    korv::test::TempDir home;
    korv::test::isolateProcess(home.path());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
