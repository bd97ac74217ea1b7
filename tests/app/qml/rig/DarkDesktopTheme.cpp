// A platform theme that gives the application a dark desktop's palette, as
// a desktop's own theme plugin gives it (QT_QPA_PLATFORMTHEME), so that a
// picture of the window in the dark shows what a user of a dark desktop
// sees: the palette is the platform's from the start, not one the program
// sets on itself. Everything else (fonts, hints, key bindings) stays the
// platform's own theme's; as "korv-dark-desktop-without-quit" it gives no
// key for Quit, as a user's qt6ct set-up may.
#include <memory>

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtGui/qpa/qplatformtheme.h>
#include <QtGui/qpa/qplatformthemeplugin.h>

#include "DarkPalette.h"

namespace {

// The theme the platform makes for itself when no theme is asked for.
std::unique_ptr<QPlatformTheme> platformOwnTheme()
{
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    for (const QString& name : integration->themeNames()) {
        if (QPlatformTheme* theme = integration->createPlatformTheme(name))
            return std::unique_ptr<QPlatformTheme>(theme);
    }
    return std::make_unique<QPlatformTheme>();
}

class DarkDesktopTheme : public QPlatformTheme {
public:
    explicit DarkDesktopTheme(bool withQuit) : withQuit_(withQuit) {}

    const QPalette* palette(Palette type) const override
    {
        return type == SystemPalette ? &palette_ : platform_->palette(type);
    }
    const QFont* font(Font type) const override { return platform_->font(type); }
    QVariant themeHint(ThemeHint hint) const override { return platform_->themeHint(hint); }
    QList<QKeySequence> keyBindings(QKeySequence::StandardKey key) const override
    {
        return key == QKeySequence::Quit && !withQuit_ ? QList<QKeySequence>() : platform_->keyBindings(key);
    }
    QString standardButtonText(int button) const override { return platform_->standardButtonText(button); }

private:
    const std::unique_ptr<QPlatformTheme> platform_ = platformOwnTheme();
    const QPalette palette_ = korv::test::darkPalette();
    const bool withQuit_;
};

}  // namespace

class DarkDesktopThemePlugin : public QPlatformThemePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformThemeFactoryInterface_iid FILE "DarkDesktopTheme.json")

public:
    QPlatformTheme* create(const QString& key, const QStringList&) override
    {
        return new DarkDesktopTheme(key != QLatin1String("korv-dark-desktop-without-quit"));
    }
};

#include "DarkDesktopTheme.moc"
