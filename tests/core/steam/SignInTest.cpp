/*
 * Checks how a saved sign-in is cleared from disk and where its folder is looked for. The tests
 * build a small tree below a temporary folder, call SignIn::forget with a start time, and compare
 * what is left with a sorted list of paths. Where deletion has to fail, the call runs without
 * root's rights and its message is checked too. The folder lookup is tested with environment
 * variables that are put back afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "EventLog.h"
#include "TestSupport.h"
#include "core/steam/SignIn.h"

namespace korv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Entry {
    std::string path;          // below the root
    std::chrono::seconds age;  // modified this long before the start
};

// An empty remaining list means that the root itself must be gone too, since paths are listed from
// its parent.
struct ForgetCase : test::NamedCase {
    std::vector<Entry> files;
    std::vector<std::string> remaining;  // below the parent of the root; "IsolatedStorage" is the root
};

class Forget : public testing::TestWithParam<ForgetCase> {};

// Lists files and folders, hidden ones included, relative to folder. Sorting is needed because
// directory order is unspecified. A folder that cannot be read makes the iterator throw.
std::vector<std::string> contents(const fs::path& folder)
{
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        paths.push_back(fs::relative(entry.path(), folder).generic_string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST_P(Forget, deletesTheRunsRecordsAndEmptyFolders)
{
    test::TempDir parent;
    fs::path root = parent / "IsolatedStorage";
    auto startedAt = std::chrono::system_clock::now();
    // Made even when the case has no files, so that an empty root exists to be removed.
    fs::create_directories(root);
    for (const Entry& file : GetParam().files) {
        test::writeFile(root / file.path, "record");
        // Set after writing, because the write itself stamps the file with the present time.
        fs::last_write_time(root / file.path, std::chrono::file_clock::from_sys(startedAt - file.age));
    }
    SignIn::forget(root, startedAt);
    EXPECT_EQ(contents(parent.path()), GetParam().remaining);
}

// A record modified 1 s before the start still goes and one of 3 s stays, so the cut-off lies
// between the two. Only the exact name account.config counts. A folder goes once nothing is left
// in it, and a hidden file such as .keep is enough to hold it.
INSTANTIATE_TEST_SUITE_P(
    SignIn, Forget,
    testing::Values(ForgetCase{{"recordOfTheRunGoesWithItsFolders"}, {{"a.b/Url.c/AssemFiles/account.config", 1s}}, {}},
                    ForgetCase{{"olderRecordStays"},
                               {{"a/account.config", 3s}},
                               {"IsolatedStorage", "IsolatedStorage/a", "IsolatedStorage/a/account.config"}},
                    ForgetCase{{"nameIsCaseSensitive"},
                               {{"a/Account.config", 0s}, {"b/account.config", 0s}},
                               {"IsolatedStorage", "IsolatedStorage/a", "IsolatedStorage/a/Account.config"}},
                    ForgetCase{{"otherFilesStay"},
                               {{"a/account.config", 0s}, {"a/user.config", 0s}},
                               {"IsolatedStorage", "IsolatedStorage/a", "IsolatedStorage/a/user.config"}},
                    ForgetCase{{"hiddenFileKeepsItsFolder"},
                               {{"a/account.config", 0s}, {"a/.keep", 60s}},
                               {"IsolatedStorage", "IsolatedStorage/a", "IsolatedStorage/a/.keep"}},
                    ForgetCase{{"hiddenRecordIsFound"}, {{".hidden/account.config", 0s}}, {}},
                    ForgetCase{{"emptyRootIsRemoved"}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignInForget, noRootNothingHappens)
{
    test::TempDir parent;
    SignIn::forget(parent / "IsolatedStorage", std::chrono::system_clock::now());
    EXPECT_TRUE(fs::is_empty(parent.path()));
}

// The branch x/y/z never held a record, yet it must go, or x and the root could not be removed.
TEST(SignInForget, emptyFoldersBesideTheRecordGoToo)
{
    test::TempDir parent;
    fs::create_directories(parent / "IsolatedStorage/x/y/z");
    test::writeFile(parent / "IsolatedStorage/x/account.config");
    SignIn::forget(parent / "IsolatedStorage", std::chrono::system_clock::now());
    EXPECT_FALSE(fs::exists(parent / "IsolatedStorage"));
}

// What cannot be read or deleted does not end the walk, and the first of
// it is told: the user asked to be forgotten. Records and such folders
// lie side by side, so that whatever the listing's order, a walk that
// stopped at the first of them would leave records behind.
TEST(SignInForget, whatCannotBeClearedIsPassedByAndTold)
{
    const std::string told = "Your Steam sign-in may still be saved on this computer: ";
    struct Case {
        const char* name;
        fs::perms mode;                 // of the folders that hold what stays
        const char* told;               // what is named in such a folder, and how
        std::vector<std::string> kept;  // in such a folder, afterwards
    } cases[] = {
        {"unreadable folders", fs::perms::none, ": Permission denied.", {}},
        {"records in folders that cannot be written",
         fs::perms(0555),
         "/account.config: Permission denied.",
         {"account.config"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir parent;
        const fs::path root = parent / "IsolatedStorage";
        std::vector<std::string> remaining{"IsolatedStorage"};
        // Each round makes one deletable record in r0 to r7 and one locked folder. The r folders
        // are not added to remaining: all eight must be gone.
        for (int i = 0; i < 8; ++i) {
            const std::string locked = "locked" + std::to_string(i);
            test::writeFile(root / ("r" + std::to_string(i)) / "account.config");
            fs::create_directories(root / locked);
            remaining.push_back("IsolatedStorage/" + locked);
            for (const std::string& file : c.kept) {
                test::writeFile(root / locked / file);
                remaining.push_back("IsolatedStorage/" + locked + "/" + file);
            }
            // Comes last, as no file could be written into the folder afterwards.
            fs::permissions(root / locked, c.mode);
        }
        // Root would pass the permission checks and nothing would fail. A call that reports no
        // problem gives "none", which the checks below refuse.
        std::string problem = test::unprivileged(
            root, [&] { return SignIn::forget(root, std::chrono::system_clock::now()).value_or("none"); });
        // The rights must return before contents walks the tree, or it would throw at the first
        // unreadable folder.
        for (int i = 0; i < 8; ++i)
            fs::permissions(root / ("locked" + std::to_string(i)), fs::perms::owner_all);
        // Which locked folder is met first depends on the listing, so its digit stays open. Start,
        // end and total length together leave room for exactly one character, as in "locked3", and
        // so for one problem only.
        EXPECT_TRUE(problem.starts_with(told + (root / "locked").string())) << problem;
        EXPECT_TRUE(problem.ends_with(c.told)) << problem;
        EXPECT_EQ(problem.size(), (told + (root / "locked0").string() + c.told).size()) << problem;
        std::sort(remaining.begin(), remaining.end());
        EXPECT_EQ(contents(parent.path()), remaining);
    }
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name)
    {
        // Copied before setenv, which may invalidate the pointer that getenv gave.
        if (const char* old = std::getenv(name))
            saved_ = old;
        setenv(name, value.c_str(), 1);
    }
    // An empty saved_ means the variable did not exist, so it is removed rather than set to an
    // empty text.
    ~ScopedVariable() { saved_ ? (void)setenv(name_, saved_->c_str(), 1) : (void)unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(SignInRoot, isDotNetIsolatedStorageBelowTheDataHome)
{
    test::TempDir home;
    ScopedVariable homeVariable("HOME", home.path().string());
    {
        ScopedVariable data("XDG_DATA_HOME", (home / "data").string());
        EXPECT_EQ(SignIn::root(), home / "data/IsolatedStorage");
    }
    // A relative data home is ignored, and the root then falls back to .local/share below HOME.
    ScopedVariable data("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(SignIn::root(), home / ".local/share/IsolatedStorage");
}

}  // namespace
}  // namespace korv
