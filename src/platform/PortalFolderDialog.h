#pragma once

#include <memory>

#include <QObject>
#include <QVariantMap>

#include "FolderDialog.h"

namespace korv {

// The desktop's own folder dialog through the file chooser portal
// (org.freedesktop.portal.FileChooser), modal to the application's window
// and opening in the folder last chosen, else the home folder; where no
// portal answers, the fallback dialog in its place, opening there too.
class PortalFolderDialog : public QObject, public FolderDialog {
    Q_OBJECT

public:
    // How long the portal has to take the request (not to answer it: the
    // user takes the time they need).
    static constexpr int requestTimeoutMs = 5000;

    explicit PortalFolderDialog(std::shared_ptr<FolderDialog> fallback);

    // While a dialog is open, another is not shown: its answer is none.
    void open(const FolderDialogOptions& options, Answer answer) override;

private slots:
    // The portal's Response signal for the open request.
    void respond(uint response, const QVariantMap& results);

private:
    void listen(const QString& request);
    void stopListening();
    void openFallback(FolderDialogOptions options);
    void answer(const std::optional<QUrl>& chosen);

    std::shared_ptr<FolderDialog> fallback_;
    QUrl lastChosen_;
    QString request_;
    Answer answer_;
    int requests_ = 0;
};

}  // namespace korv
