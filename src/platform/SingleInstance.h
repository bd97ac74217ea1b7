#pragma once

#include <memory>

#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QString>
#include <QThread>

#include "LaunchTokens.h"

namespace korv {

class ActivationService;
class MainQueue;

// One window per user session. The first start owns the application's name
// on the session bus and serves the desktop's application interface there; a
// later start asks that one to come to the front instead of opening a window.
// Every question on the bus is answered within answerTimeoutMs or taken as
// unanswered: a start never waits long on a stopped or foreign holder.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // How long the bus, and a running start, have to answer.
    static constexpr int answerTimeoutMs = 1000;

    // desktopId: the reverse-DNS id of the desktop entry, used as the name.
    explicit SingleInstance(QString desktopId, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is to open the window: it now owns the name,
    // there is no session bus to ask, or the name's holder did not come to
    // the front in time (said on standard error; this process then waits in
    // line for the name, so that it serves later starts once the holder has
    // gone). False when a running start holds the name and has taken the
    // request to come to the front, with launch's tokens.
    bool claim(const LaunchTokens& launch);

signals:
    // On the thread that made this object.
    void activationRequested(const korv::LaunchTokens& launch);

private:
    void serve();
    void stopServing();
    // The answer of a running start asked to come to the front; no error
    // when it has taken the request.
    QDBusError handOver(const LaunchTokens& launch);
    void takeActivation(const QVariantMap& platformData);

    QString name_;
    QString path_;
    // A connection of its own: Qt holds back the calls that reach the
    // shared session connection until the event loop first runs, and the
    // window loads before that.
    QDBusConnection bus_;
    // The interface is served from a thread of its own, so that a start
    // that is still loading its window, or busy, answers a later one at
    // once; the window comes forward when this thread gets to it.
    QThread serving_;
    // Hands each call from the serving thread to this object's.
    std::shared_ptr<MainQueue> queue_;
    std::unique_ptr<ActivationService> service_;
};

}  // namespace korv
