#include "QtFolderDialog.h"

#include <QFileDialog>
#include <QWindow>

#include "ApplicationWindow.h"

namespace korv {

void QtFolderDialog::open(const FolderDialogOptions& options, Answer answer)
{
    auto* dialog = new QFileDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The window it belongs to: a tiling desktop puts it over that one.
    if (QWindow* window = applicationWindow()) {
        dialog->winId();
        dialog->windowHandle()->setTransientParent(window);
    }
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setDirectoryUrl(options.startFolder);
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
    // show() rather than open(): open() wants a parent widget to block.
    dialog->show();
}

}  // namespace korv
