// The Linux side of the per-user folders and of the running program's file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/system/Executable.h"
#include "core/system/UserFolders.h"

namespace korv {
namespace {

// Sets or removes an environment variable for the life of the object.
class Variable {
public:
    // Without a value the variable is removed, which differs from setting it to an empty text. The
    // old value is copied first, as setenv may invalidate what getenv returned.
    Variable(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    // Objects in one scope are undone in reverse order, so nested settings of the same name unwind
    // correctly.
    ~Variable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    // A copy would restore the variable a second time, at the end of its own life.
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Both variables get the same value, yet the fallbacks differ: support ends in share and library
// in state, which shows which variable each one follows.
struct XdgCase {
    std::optional<std::string> value;  // of both variables
    std::string support;
    std::string library;
};

TEST(UserFolders, FollowTheXdgVariablesWhenAbsolute)
{
    Variable home("HOME", "/home/ana");
    for (const XdgCase& c : std::vector<XdgCase>{
             {"/data/ana", "/data/ana", "/data/ana"},
             {"relative/share", "/home/ana/.local/share", "/home/ana/.local/state"},
             {"", "/home/ana/.local/share", "/home/ana/.local/state"},
             {std::nullopt, "/home/ana/.local/share", "/home/ana/.local/state"},
         }) {
        Variable data("XDG_DATA_HOME", c.value);
        Variable state("XDG_STATE_HOME", c.value);
        EXPECT_EQ(UserFolders::applicationSupport(), c.support) << c.value.value_or("unset");
        EXPECT_EQ(UserFolders::library(), c.library) << c.value.value_or("unset");
    }
}

// The result depends on the account running the test, so only its form is checked.
TEST(UserFolders, HomeFallsBackToThePasswordDatabase)
{
    Variable home("HOME", std::nullopt);
    EXPECT_TRUE(UserFolders::home().is_absolute());
    EXPECT_FALSE(UserFolders::home().empty());
}

TEST(Executable, IsThisProgram)
{
    const std::filesystem::path self = runningExecutable();
    EXPECT_TRUE(self.is_absolute());
    // Must match the name under which this test program is built.
    EXPECT_EQ(self.filename(), "korv_system_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(self));
}

}  // namespace
}  // namespace korv
