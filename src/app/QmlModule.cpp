#include "app/QmlModule.h"

#include <mutex>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

#include "app/scene/AccessibleStates.h"
#include "app/scene/FocusKeeper.h"
#include "app/scene/ReturnPresses.h"
#include "app/scene/WindowPalette.h"

// Generated with the module; calling it keeps the registrations linked in.
void qml_register_types_KorrathLumivar();

namespace korv {

void registerQmlModule(QQmlEngine& engine)
{
    registerQmlModuleTypes(engine);
    addQmlModuleFonts();
}

void registerQmlModuleTypes(QQmlEngine& engine)
{
    qml_register_types_KorrathLumivar();
    exposeAccessibleStates();
    pressButtonsWithReturn();
    keepFocusOnShownControls();
    giveWindowsTheThemePalette();
    // The platform's own look (Fusion follows the desktop's palette): the
    // style the views import by name, for the few that import the generic
    // controls too, so that the window has one style whatever
    // QT_QUICK_CONTROLS_STYLE says; set once, before the first engine loads.
    static const bool styleChosen = [] {
        QQuickStyle::setStyle(QStringLiteral(KORV_QUICK_STYLE));
        return true;
    }();
    Q_UNUSED(styleChosen);
    // Where the module's qmldir and files sit among the resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void addQmlModuleFonts()
{
    // Before any text is laid out: a font added later makes every text item
    // lay itself out again and every font be loaded again. Qt's font
    // database may be used from any thread.
    static std::once_flag added;
    std::call_once(added, [] {
        const int icons = QFontDatabase::addApplicationFont(QStringLiteral(":/KorrathLumivar/fonts/Icons.ttf"));
        if (icons < 0)
            qWarning("The icon font could not be added: the window's icons will be missing.");
        // Reads in the system's fonts too, and finds each family's fallback
        // fonts, which the first text in it would otherwise wait for: both
        // are kept for every thread.
        QStringList families = QFontDatabase::applicationFontFamilies(icons);
        families.prepend(QGuiApplication::font().family());
        for (const QString& family : families)
            QFontMetricsF(QFont(family)).height();
    });
}

}  // namespace korv
