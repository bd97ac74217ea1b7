#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>
#include <string>

#include "core/update/AppRelease.h"

class QProcess;

namespace korv {

// Asks the release feed whether a newer release than the running program
// exists. Lives on the main thread; its one output is status, which views
// read (with the release's version and address while it is Available).
// The feed is fetched by a program of its own (feed-fetch), so that the
// network's TLS library never loads into the window's process.
class AppUpdateModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY statusChanged FINAL)
    Q_PROPERTY(QUrl downloadURL READ downloadURL NOTIFY statusChanged FINAL)

public:
    // Development: the running build names no release, so there is nothing
    // to compare and no check runs.
    enum class Status { Idle, Checking, Current, Unavailable, Available, Development };
    Q_ENUM(Status)

    struct Options {
        QUrl feed;                                  // the feed's address
        std::string runningVersion;                 // the running program's version
        std::chrono::milliseconds deadline{15000};  // for the whole request
        QString fetcher;                            // the feed-fetch program
        QString authority;                          // a further trusted authority's file (a test's server)
    };
    static Options defaultOptions();

    explicit AppUpdateModel(QObject* parent = nullptr);
    AppUpdateModel(Options options, QObject* parent = nullptr);
    ~AppUpdateModel() override;

    Status status() const { return status_; }
    // The release on offer while the status is Available.
    const std::optional<AppRelease>& release() const { return release_; }
    QString availableVersion() const;
    QUrl downloadURL() const;

    // Starts a check unless one is running or the build is a development
    // one; returns at once.
    Q_INVOKABLE void check();

signals:
    void statusChanged();

private:
    void finish();
    void endFetch();
    void judge(const QByteArray& document);
    void setStatus(Status status, std::optional<AppRelease> release = std::nullopt);

    Options options_;
    QTimer deadline_;
    QProcess* fetch_ = nullptr;  // the running fetch program
    Status status_ = Status::Idle;
    std::optional<AppRelease> release_;
};

}  // namespace korv
