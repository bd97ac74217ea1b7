#include "QtFolderDialog.h"

#include <QFileDialog>

namespace korv {

std::optional<QUrl> QtFolderDialog::choose(const FolderDialogOptions& options)
{
    QFileDialog dialog;
    // Qt's dialog has no message line of its own: the title carries it.
    dialog.setWindowTitle(options.message);
    dialog.setLabelText(QFileDialog::Accept, options.confirmTitle);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::ReadOnly, !options.canCreateFolders);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedUrls().isEmpty())
        return std::nullopt;
    return dialog.selectedUrls().first();
}

}  // namespace korv
