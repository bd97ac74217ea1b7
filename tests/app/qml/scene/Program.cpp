/*
 * Ties child processes to the test, by a signal the kernel sends and by stop(), and gathers a
 * program's standard error in errors_ until the destructor prints it.
 */
#include "Program.h"

#include <signal.h>
#include <sys/prctl.h>

#include <cstdio>

namespace korv::test {

void endWithTheTest(QProcess& process)
{
    // Runs in the child between fork and exec, so it must be set before start().
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

void stop(QProcess& process)
{
    constexpr int endTimeoutMs = 20000;
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(endTimeoutMs))
        process.kill();
    // Reaps the killed process; returns at once if it has already finished.
    process.waitForFinished();
}

Program::Program(const QProcessEnvironment& environment)
{
    process_.setProcessEnvironment(environment);
    endWithTheTest(process_);
    process_.start(QStringLiteral(KORV_APP_PATH), QStringList());
    process_.waitForStarted();
}

Program::~Program()
{
    stop(process_);
    // Read after the stop, so output written while ending is included.
    std::fputs(qPrintable(errors()), stderr);
}

const QString& Program::errors()
{
    errors_ += QString::fromUtf8(process_.readAllStandardError());
    return errors_;
}

bool Program::exitedWell() const
{
    return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::NormalExit &&
           process_.exitCode() == 0;
}

}  // namespace korv::test
