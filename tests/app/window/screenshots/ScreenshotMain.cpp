// Renders every registered scene of the real window offscreen, at the ideal
// and the minimum size, into PNG files in the folder given as the argument.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QtTest>

#include "Scenes.h"

using namespace korv::test;

namespace {

bool render(const Scene& scene, QSize size, const QDir& folder)
{
    WindowRig rig;
    if (!rig.open() || !scene.prepare(rig)) {
        qWarning("scene %s could not be prepared", qPrintable(scene.name));
        return false;
    }
    rig.window()->resize(size);
    QTest::qWait(50);
    const QImage picture = rig.window()->grabWindow();
    const QString file = QString("%1-%2x%3.png").arg(scene.name).arg(size.width()).arg(size.height());
    return picture.save(folder.filePath(file));
}

}  // namespace

int main(int argc, char** argv)
{
    TempDir home;
    isolateProcess(home.path());
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        qWarning("usage: korv_window_screenshots FOLDER");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(".");
    bool ok = true;
    for (const Scene& scene : scenes()) {
        for (QSize size : {QSize(620, 640), QSize(560, 580)})
            ok = render(scene, size, folder) && ok;
    }
    return ok ? 0 : 1;
}
