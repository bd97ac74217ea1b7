#pragma once

#include <QProcess>
#include <QString>

namespace korv::test {

// Makes the process, once started, end when the test's own process ends,
// however that ends: a test that crashes or runs out of time leaves
// nothing behind.
void endWithTheTest(QProcess& process);
// Asks the process to end, and kills it when it has not ended in time.
void stop(QProcess& process);

// The program in window mode in the given environment, ended with the
// object; what it says on standard error is kept, and shown once it ends.
class Program {
public:
    explicit Program(const QProcessEnvironment& environment);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    QProcess& process() { return process_; }
    qint64 id() const { return process_.processId(); }
    // All it has said on standard error so far.
    const QString& errors();
    bool running() const { return process_.state() == QProcess::Running; }
    // True once the program has exited by itself with status 0.
    bool exitedWell() const;

private:
    QProcess process_;
    QString errors_;
};

}  // namespace korv::test
