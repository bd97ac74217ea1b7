#include "app/steam/SteamDownload.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <signal.h>
#include <unistd.h>
#include <system_error>

#include "FilePaths.h"
#include "core/gamedata/Places.h"
#include "core/steam/SignIn.h"
#include "core/system/Bundle.h"
#include "core/system/Folders.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

// How long a stopped tool has to end by itself before it is killed.
constexpr std::chrono::milliseconds stopGrace{3000};
constexpr int stopWaitMs = 5000;

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

SteamDownload::Event converted(const DownloadEvent& event)
{
    using namespace DownloadEvents;
    struct Convert {
        SteamDownload::Event operator()(const Qr& qr) const
        {
            const GreyImage& grey = qr.image;
            QImage image(grey.bytes.data(), grey.width, grey.height, grey.width, QImage::Format_Grayscale8);
            return SteamDownload::Qr{image.copy()};
        }
        SteamDownload::Event operator()(const Progress& p) const
        {
            return SteamDownload::Progress{p.fraction, text(p.file)};
        }
        SteamDownload::Event operator()(const Failed& f) const { return SteamDownload::Failed{text(f.message)}; }
        SteamDownload::Event operator()(const Connecting&) const { return SteamDownload::Connecting{}; }
        SteamDownload::Event operator()(const SignedIn&) const { return SteamDownload::SignedIn{}; }
        SteamDownload::Event operator()(const Finished& f) const { return SteamDownload::Finished{text(f.signInNote)}; }
    };
    return std::visit(Convert{}, event);
}

Result<> writeFileList(const fs::path& file)
{
    QSaveFile out(pathText(file));
    std::string list = DownloadFiles::fileList();
    if (!out.open(QIODevice::WriteOnly) || out.write(list.data(), qint64(list.size())) != qint64(list.size()) ||
        !out.commit())
        return Result<>::failure(out.errorString().toStdString());
    return {};
}

bool isTool(const QString& path)
{
    QFileInfo tool(path);
    return tool.isFile() && tool.isExecutable();
}

}  // namespace

SteamDownload::SteamDownload(Report report, std::shared_ptr<MainQueue> queue, QObject* parent)
    : QObject(parent),
      report_(std::move(report)),
      queue_(std::move(queue)),
      freeSpace_(&korv::freeSpace),
      run_{.startedAt = std::chrono::system_clock::now()},
      output_([this](const DownloadEvent& event) { emitEvent(event); })
{
}

SteamDownload::~SteamDownload()
{
    if (!process_ || process_->state() == QProcess::NotRunning)
        return;
    process_->disconnect(this);
    process_->terminate();
    if (!process_->waitForFinished(int(stopGrace.count()))) {
        killGroup();
        process_->waitForFinished(stopWaitMs);
    }
    // No one is left to be told of a sign-in that stayed.
    SignIn::forget(run_.signInRoot, run_.startedAt);
}

void SteamDownload::setFreeSpaceProbe(FreeSpaceProbe probe) { freeSpace_ = std::move(probe); }

QString SteamDownload::program()
{
    if (qEnvironmentVariableIsSet("KORV_DEPOTDOWNLOADER"))
        return qEnvironmentVariable("KORV_DEPOTDOWNLOADER");
    const QString bundled = pathText(Bundle::root() / "Contents" / "Helpers" / "DepotDownloader");
    if (isTool(bundled))
        return bundled;
    // A bundle installed by a package holds none: one the user installed.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("DepotDownloader"));
    return onPath.isEmpty() ? bundled : onPath;
}

bool SteamDownload::available() { return isTool(program()); }

// Events go to the main thread's queue, so the owner never hears of one
// inside start() or a process signal, and they arrive in emission order.
void SteamDownload::emitEvent(const DownloadEvent& event)
{
    // The last event: the tool has ended and what it leaves is in place.
    if (std::holds_alternative<DownloadEvents::Failed>(event) ||
        std::holds_alternative<DownloadEvents::Finished>(event))
        lock_.reset();
    queue_->post([report = report_, event = converted(event)] { report(event); });
}

void SteamDownload::fail(const std::string& reason)
{
    emitEvent(DownloadEvents::Failed{"Steam download could not start: " + reason});
}

Result<> SteamDownload::start()
{
    run_.gameFolder = Places::gameFolder();
    try {
        lock_ = GameFilesLock::take(run_.gameFolder);
    } catch (const std::system_error& error) {
        fail(error.what());
        return {};
    }
    if (!lock_)
        return Result<>::failure(GameFilesLock::busyText());
    if (Result<> prepared = prepare(); !prepared.ok()) {
        fail(prepared.reason());
        return {};
    }
    long long have = DownloadFiles::bytes(run_.gameFolder / "Data");
    if (Result<> room = DownloadFiles::checkRoom(have, freeSpace_(Places::gameParent())); !room.ok()) {
        emitEvent(DownloadEvents::Failed{room.reason()});
        return {};
    }
    launch();
    return {};
}

Result<> SteamDownload::prepare()
{
    for (const fs::path& folder : {run_.gameFolder, Places::support()}) {
        if (Result<> created = createFolders(folder); !created.ok())
            return created;
    }
    return writeFileList(Places::support() / DownloadFiles::fileListName);
}

void SteamDownload::launch()
{
    // Stored before the launch so that its signals find it; dropped again
    // when the launch fails, so that stop() then has nothing to end.
    process_ = std::make_unique<QProcess>();
    QProcess* process = process_.get();
    QStringList arguments;
    for (const std::string& argument : DownloadFiles::arguments(
             KORV_STEAM_APP_ID, KORV_STEAM_DEPOT_ID, Places::support() / DownloadFiles::fileListName, run_.gameFolder))
        arguments << text(argument);
    // Absolute, so that a relative path means what available() tested and
    // not a path below the tool's working folder.
    process->setProgram(QFileInfo(program()).absoluteFilePath());
    process->setArguments(arguments);
    process->setWorkingDirectory(pathText(Places::support()));
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    // A session of its own makes the tool the leader of a process group that
    // holds whatever it starts, so that one kill ends them all; and, having
    // no controlling terminal, it still reads the forwarded input freely.
    process->setChildProcessModifier([] { ::setsid(); });
    connect(process, &QProcess::readyReadStandardOutput, this, &SteamDownload::readOutput);
    connect(process, &QProcess::finished, this, &SteamDownload::processEnded);
    run_.signInRoot = SignIn::root();
    run_.startedAt = std::chrono::system_clock::now();
    emitEvent(DownloadEvents::Connecting{});
    process->start();
    if (!process->waitForStarted()) {
        std::string reason = process->errorString().toStdString();
        process_.reset();
        fail(reason);
    }
}

void SteamDownload::stop()
{
    cancelled_ = true;
    if (!process_)
        return;
    process_->terminate();
    // A tool that ignores the request is killed after a grace, so that a stop
    // always ends the attempt.
    QTimer::singleShot(stopGrace, this, &SteamDownload::killGroup);
}

void SteamDownload::killGroup()
{
    // Only while the tool runs is its id surely still its group's.
    if (process_ && process_->state() != QProcess::NotRunning)
        ::kill(-pid_t(process_->processId()), SIGKILL);
}

void SteamDownload::readOutput()
{
    QByteArray chunk = process_->readAllStandardOutput();
    output_.take(std::string_view(chunk.constData(), std::size_t(chunk.size())));
}

// finished() comes after the tool has exited; whatever it printed last may
// still wait in the process's buffer, so it is read before the judgement.
void SteamDownload::processEnded(int exitCode, QProcess::ExitStatus status)
{
    readOutput();
    output_.ended(status == QProcess::NormalExit ? exitCode : -1, cancelled_, run_);
}

}  // namespace korv
