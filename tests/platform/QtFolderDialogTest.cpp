// Qt's folder dialog, where no portal answers: over the application's
// window and modal to it (not a window of its own beside it), opening in
// the folder it is given, with the texts it is given.
#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QWindow>

#include "FilePaths.h"
#include "ModelRig.h"
#include "QtFolderDialog.h"

using namespace korv;

namespace {

// Searches the top-level widgets, since open() hands back no pointer; a hidden dialog is passed
// over, and null means none is showing.
QFileDialog* openDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

}  // namespace

class QtFolderDialogTest : public QObject {
    Q_OBJECT

private slots:
    void opensOverTheWindowInTheStartFolder();
};

void QtFolderDialogTest::opensOverTheWindowInTheStartFolder()
{
    QWindow window;
    window.show();
    window.requestActivate();
    // The window is never passed to open(), yet the dialog must end up transient for it, so it has
    // to be the active one first.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    test::TempDir start;
    bool answered = false;
    // Starts as an engaged optional holding an empty URL, so the last comparison with nullopt can
    // pass only if the callback has overwritten it.
    std::optional<QUrl> chosen = QUrl();
    QtFolderDialog().open({.message = QStringLiteral("Choose where to keep the game's files."),
                           .confirmTitle = QStringLiteral("Use This Folder"),
                           .canCreateFolders = true,
                           .startFolder = fileUrl(start.path())},
                          [&](const std::optional<QUrl>& folder) {
                              answered = true;
                              chosen = folder;
                          });

    QFileDialog* dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowHandle()->transientParent(), &window);
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->directory().absolutePath(), pathText(start.path()));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose where to keep the game's files."));
    QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
    // With ReadOnly off the dialog lets folders be created, matching canCreateFolders above.
    QVERIFY(!dialog->testOption(QFileDialog::ReadOnly));
    QVERIFY(!answered);
    // Rejecting stands for the user's cancel. No events are processed before the next check, so
    // the callback must run within reject() itself, and with no folder.
    dialog->reject();
    QVERIFY(answered);
    QCOMPARE(chosen, std::nullopt);
}

KORV_TEST_MAIN_WITH(QApplication, QtFolderDialogTest)
#include "QtFolderDialogTest.moc"
