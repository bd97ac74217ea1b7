/*
 * Asks the desktop portal over D-Bus for a folder and falls back to another dialog when the bus or
 * the portal fails. open() stores the caller's callback, subscribes to the expected request object
 * and only then makes the call. The call's reply merely confirms the request; the user's choice
 * comes later as a signal to respond(). Both the portal's and the fallback's results end in
 * answer(), which remembers the chosen folder and releases the callback.
 */
#include "PortalFolderDialog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QWindow>

#include "ApplicationWindow.h"

namespace korv {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The window as the portal names a parent: its X11 id on X11. Qt 6.4 has no
// way to hand a Wayland surface to another process, so there it is none.
QString parentWindow()
{
    QWindow* window = applicationWindow();
    if (!window || QGuiApplication::platformName() != u"xcb")
        return {};
    // The id is written in hexadecimal without a prefix: window 60817415 becomes "x11:3a00007".
    return QStringLiteral("x11:") + QString::number(window->winId(), 16);
}

// The path of the request object that the portal makes for this
// connection and token, known before the call so that no answer is missed.
QString requestPath(const QDBusConnection& bus, const QString& token)
{
    // The bus name loses its leading colon and its dots become underscores: ":1.42" with token
    // "korv1" ends the path in "1_42/korv1".
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + u'/' + token;
}

QDBusMessage openFileCall(const FolderDialogOptions& options, const QString& token)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.freedesktop.portal.FileChooser"),
                                                       QStringLiteral("OpenFile"));
    // The portal takes the folder as a path of bytes ending with a zero.
    const QByteArray start = QFile::encodeName(options.startFolder.toLocalFile()) + '\0';
    const QVariantMap choices{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("modal"), true},
                              {QStringLiteral("multiple"), false},
                              {QStringLiteral("directory"), true},
                              {QStringLiteral("accept_label"), options.confirmTitle},
                              {QStringLiteral("current_folder"), start}};
    call << parentWindow() << options.message << choices;
    return call;
}

}  // namespace

PortalFolderDialog::PortalFolderDialog(std::shared_ptr<FolderDialog> fallback) : fallback_(std::move(fallback)) {}

void PortalFolderDialog::open(const FolderDialogOptions& options, Answer answer)
{
    // A stored callback marks a dialog as open. The second caller is answered inside this call,
    // and the first one's callback stays untouched.
    if (answer_) {
        answer(std::nullopt);
        return;
    }
    answer_ = std::move(answer);
    // The start folder is settled here, on a copy, so that the portal and the fallback open in the
    // same place.
    FolderDialogOptions opening = options;
    if (opening.startFolder.isEmpty())
        opening.startFolder = lastChosen_.isEmpty() ? QUrl::fromLocalFile(QDir::homePath()) : lastChosen_;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFallback(opening);
        return;
    }
    // The counter gives each request its own token, and so its own object path: korv1, then korv2.
    const QString token = QStringLiteral("korv%1").arg(++requests_);
    listen(requestPath(bus, token));
    // The call does not block. The timeout covers only the portal's reply with the request handle,
    // not the time the user spends in the dialog.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(openFileCall(opening, token), requestTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, opening] {
        watcher->deleteLater();
        // An error here includes a timeout and a missing portal service; both lead to the
        // fallback.
        const QDBusPendingReply<QDBusObjectPath> handle = *watcher;
        if (handle.isError())
            openFallback(opening);
        else if (handle.value().path() != request_)
            listen(handle.value().path());  // a portal that names its requests its own way
    });
}

void PortalFolderDialog::respond(uint response, const QVariantMap& results)
{
    // A request answers once, so its subscription ends before the caller's code runs and may open
    // another dialog.
    stopListening();
    // 0: chosen; 1: cancelled; 2: ended some other way.
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    if (response == 0 && !uris.isEmpty())
        answer(QUrl(uris.first()));
    else
        answer(std::nullopt);
}

void PortalFolderDialog::listen(const QString& request)
{
    // Only one request is listened to at a time; the previous subscription goes before request_ is
    // overwritten, since its path is needed to disconnect it.
    stopListening();
    request_ = request;
    QDBusConnection::sessionBus().connect(portalService, request_, requestInterface, QStringLiteral("Response"), this,
                                          SLOT(respond(uint, QVariantMap)));
}

void PortalFolderDialog::stopListening()
{
    if (request_.isEmpty())
        return;
    // The arguments must match those in listen(), or Qt finds no connection to remove.
    QDBusConnection::sessionBus().disconnect(portalService, request_, requestInterface, QStringLiteral("Response"),
                                             this, SLOT(respond(uint, QVariantMap)));
    request_.clear();
}

void PortalFolderDialog::openFallback(FolderDialogOptions options)
{
    // A portal that was merely slow could still send its response; without this it would answer
    // for the fallback dialog.
    stopListening();
    fallback_->open(options, [this](const std::optional<QUrl>& chosen) { answer(chosen); });
}

void PortalFolderDialog::answer(const std::optional<QUrl>& chosen)
{
    // A cancelled dialog keeps the folder chosen before it.
    if (chosen)
        lastChosen_ = *chosen;
    // answer_ is emptied before the callback runs, so the callback can call open() again, and a
    // second result finds nothing to call.
    if (Answer pending = std::exchange(answer_, nullptr))
        pending(chosen);
}

}  // namespace korv
