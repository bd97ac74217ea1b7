#include "QtFolderDialog.h"

#include <QFileDialog>

namespace korv {

void QtFolderDialog::open(const FolderDialogOptions& options, Answer answer)
{
    auto* dialog = new QFileDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Qt's dialog has no message line of its own: the title carries it.
    dialog->setWindowTitle(options.message);
    dialog->setLabelText(QFileDialog::Accept, options.confirmTitle);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setOption(QFileDialog::ReadOnly, !options.canCreateFolders);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
        const QList<QUrl> chosen = dialog->selectedUrls();
        if (result == QDialog::Accepted && !chosen.isEmpty())
            answer(chosen.first());
        else
            answer(std::nullopt);
    });
    // show() rather than open(): open() makes it window-modal, and with no
    // parent widget that would block nothing.
    dialog->show();
}

}  // namespace korv
