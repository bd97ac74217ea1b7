/*
 * Turns recorded download events into comparable text, builds rows of block characters, and runs a
 * function without root's rights. Each recorded event goes through a visitor that picks its
 * wording by type. A root process hands the folder to another user and forks; the child sends its
 * answer back through a pipe.
 */
#include "EventLog.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sstream>

namespace korv::test {

namespace {

struct Describe {
    std::string operator()(const DownloadEvents::Qr& qr) const
    {
        return "qr " + std::to_string(qr.image.width) + "x" + std::to_string(qr.image.height);
    }
    std::string operator()(const DownloadEvents::Progress& progress) const
    {
        // A stream drops trailing zeros, so 0.5 reads "0.5"; std::to_string would give "0.500000".
        std::ostringstream out;
        out << "progress " << progress.fraction << " " << progress.file;
        return out.str();
    }
    std::string operator()(const DownloadEvents::Failed& failed) const { return "failed " + failed.message; }
    std::string operator()(const DownloadEvents::Connecting&) const { return "connecting"; }
    std::string operator()(const DownloadEvents::SignedIn&) const { return "signedIn"; }
    std::string operator()(const DownloadEvents::Finished& finished) const
    {
        return finished.signInNote.empty() ? "finished" : "finished " + finished.signInNote;
    }
};

}  // namespace

std::vector<std::string> EventLog::texts() const
{
    std::vector<std::string> out;
    for (const DownloadEvent& event : events)
        out.push_back(std::visit(Describe{}, event));
    return out;
}

std::string blocks(const std::string& picture)
{
    std::string row;
    for (char c : picture)
        row += c == '#' ? "\u2588" : " ";
    return row;
}

std::vector<std::string> rows(int count, const std::string& picture)
{
    return std::vector<std::string>(static_cast<std::size_t>(count), blocks(picture));
}

std::string unprivileged(const std::filesystem::path& tree, const std::function<std::string()>& run)
{
    if (geteuid() != 0)
        return run();
    constexpr uid_t nobody = 65534;
    std::filesystem::permissions(tree.parent_path(), std::filesystem::perms(0755));
    // The iterator does not yield tree itself, which is why it gets its own lchown below. Links
    // are changed themselves, not followed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
        EXPECT_EQ(lchown(entry.path().c_str(), nobody, nobody), 0) << entry.path();
    EXPECT_EQ(lchown(tree.c_str(), nobody, nobody), 0);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // Groups go first: once the user id is given up, the process may no longer change them.
        if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
            setresuid(nobody, nobody, nobody) != 0)
            _exit(1);
        const std::string result = run();
        // _exit skips the exit handlers and stream buffers copied from the parent.
        _exit(write(pipeEnds[1], result.data(), result.size()) == ssize_t(result.size()) ? 0 : 1);
    }
    // While the parent held this end open, read would never see the end of the data.
    close(pipeEnds[1]);
    std::string result;
    char buffer[4096];
    // Reading comes before waitpid, since a child with more text than the pipe holds blocks until
    // someone reads.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, std::size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged run failed";
    return result;
}

}  // namespace korv::test
