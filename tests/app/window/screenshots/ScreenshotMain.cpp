// Renders every registered scene of the real window offscreen, at the ideal
// and the minimum size, in a light and a dark palette, into PNG files in the
// folder given as the argument; a panel in a window of its own is pictured
// in a file of its own.
#include <QDir>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QtTest>

#include "Scenes.h"

using namespace korv::test;

namespace {

// A dark desktop's palette, as a dark Fusion theme gives it.
QPalette darkPalette()
{
    QPalette palette;
    const QColor window(0x2d, 0x2d, 0x30), base(0x1e, 0x1e, 0x20), text(0xee, 0xee, 0xee);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window.lighter(120));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, text.darker(160));
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0x8e, 0xe6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
    palette.setColor(QPalette::Light, window.lighter(150));
    palette.setColor(QPalette::Midlight, window.lighter(130));
    palette.setColor(QPalette::Mid, window.darker(120));
    palette.setColor(QPalette::Dark, window.darker(150));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, text.darker(170));
    palette.setColor(QPalette::Disabled, QPalette::Text, text.darker(170));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, text.darker(170));
    return palette;
}

bool render(const Scene& scene, QSize size, const QString& paletteName, const QDir& folder)
{
    WindowRig rig;
    if (!rig.open() || !scene.prepare(rig)) {
        qWarning("scene %s could not be prepared", qPrintable(scene.name));
        return false;
    }
    rig.window()->resize(size);
    QTest::qWait(50);
    const QString file = QString("%1-%2x%3-%4").arg(scene.name).arg(size.width()).arg(size.height()).arg(paletteName);
    bool saved = rig.window()->grabWindow().save(folder.filePath(file + ".png"));
    // A panel the scene opened in a window of its own, pictured beside it.
    for (QWindow* other : QGuiApplication::topLevelWindows()) {
        auto* panel = qobject_cast<QQuickWindow*>(other);
        if (panel && panel != rig.window() && panel->isVisible())
            saved = panel->grabWindow().save(folder.filePath(file + "-" + panel->objectName() + ".png")) && saved;
    }
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    TempDir home;
    isolateProcess(home.path());
    // As in the program, and as QTest's key events expect.
    QApplication application(argc, argv);
    if (argc != 2) {
        qWarning("usage: korv_window_screenshots FOLDER");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(".");
    const QPalette light = QGuiApplication::palette();
    bool ok = true;
    for (const auto& [paletteName, palette] : {std::pair{QString("light"), light}, {QString("dark"), darkPalette()}}) {
        QGuiApplication::setPalette(palette);
        for (const Scene& scene : scenes()) {
            for (QSize size : {QSize(620, 640), QSize(560, 580)})
                ok = render(scene, size, paletteName, folder) && ok;
        }
    }
    return ok ? 0 : 1;
}
