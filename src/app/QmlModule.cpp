#include "app/QmlModule.h"

#include <mutex>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

#include "AccessibleStates.h"
#include "FocusKeeper.h"
#include "ReturnPresses.h"
#include "app/views/WindowPalette.h"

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
    // The desktop's own look (Fusion follows its palette) unless the user
    // asked for another style; set once, before the first engine loads.
    static const bool styleChosen = [] {
        if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
            QQuickStyle::setStyle(QStringLiteral("Fusion"));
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
