// Every text colour of the theme against the background it is drawn on
// reaches WCAG AA (4.5:1), in a light and in a dark desktop palette.
#include <QColor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <cmath>
#include <memory>

#include "DarkPalette.h"
#include "QmlModule.h"
#include "WindowRig.h"

using namespace korv;
using namespace korv::test;

namespace {

// Undoes the sRGB encoding of one channel in 0..1: a straight line near black, a power curve above
// it. 0.03 gives about 0.0023, and 1.0 stays 1.0.
double channel(double value) { return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); }

// The weights add up to 1, so black gives 0 and white gives 1. Alpha plays no part.
double luminance(const QColor& colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// Sorting by luminance makes the order of the arguments irrelevant. The 0.05 keeps the divisor
// above zero: black and white give 1.05 / 0.05 = 21, equal colours give 1.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// One theme object serves all the tests, while the palette belongs to the whole application. Each
// test therefore sets the palette it needs before it reads a colour.
class ThemeContrastTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void textStandsOutFromItsBackground_data();
    void textStandsOutFromItsBackground();
    void followsThePalette();

private:
    // Reads the property afresh on each call, so the result belongs to the palette set at that
    // moment. Needs theme_ to have been created.
    QColor role(const char* name) const
    {
        return theme_->property("theme").value<QObject*>()->property(name).value<QColor>();
    }

    QPalette light_;
    QQmlEngine engine_;
    // Declared after engine_, so it is destroyed first, while the engine it was created in still
    // exists.
    std::unique_ptr<QObject> theme_;
};

void ThemeContrastTest::initTestCase()
{
    // Has to be saved before any test calls setPalette, since the light rows return to it.
    light_ = QGuiApplication::palette();
    registerQmlModule(engine_);
    QQmlComponent component(&engine_);
    component.setData("import QtQml\nimport KorrathLumivar\nQtObject { readonly property QtObject theme: Theme }",
                      QUrl());
    theme_.reset(component.create());
    QVERIFY2(theme_, qPrintable(component.errorString()));
}

void ThemeContrastTest::textStandsOutFromItsBackground_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("background");
    // Pairs that are drawn together, not every combination. The 14 pairs under two palettes make
    // 28 rows.
    const QList<std::pair<QByteArray, QByteArray>> drawn{
        // the window: header, status line
        {"primary", "background"},
        {"secondary", "background"},
        {"link", "background"},
        // the badge
        {"amberText", "badgeBackground"},
        // the status card and its rows
        {"primary", "cardBackground"},
        {"secondary", "cardBackground"},
        {"green", "cardBackground"},
        {"orange", "cardBackground"},
        // the Play button, enabled and disabled
        {"accentText", "accent"},
        {"secondary", "disabledFill"},
        // the banner's text and icon
        {"primary", "errorBackground"},
        {"red", "errorBackground"},
        {"primary", "infoBackground"},
        {"blue", "infoBackground"},
    };
    for (bool dark : {false, true}) {
        for (const auto& [text, background] : drawn)
            QTest::addRow("%s: %s on %s", dark ? "dark" : "light", text.data(), background.data())
                << dark << text << background;
    }
}

void ThemeContrastTest::textStandsOutFromItsBackground()
{
    QFETCH(bool, dark);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, background);
    // Comes before the first role() call, which would otherwise measure the palette left by the
    // previous row. Setting it on every row also lets a single row run alone.
    QGuiApplication::setPalette(dark ? darkPalette() : light_);
    const double ratio = contrast(role(text), role(background));
    QVERIFY2(ratio >= 4.5, qPrintable(QString("%1 on %2: %3:1 (%4 on %5)")
                                          .arg(text, background)
                                          .arg(ratio, 0, 'f', 2)
                                          .arg(role(text).name(), role(background).name())));
}

// The theme takes its colours from whatever palette the desktop gives now.
void ThemeContrastTest::followsThePalette()
{
    // The contrast rows end on the dark palette, so the starting point is set again here.
    QGuiApplication::setPalette(light_);
    QCOMPARE(role("background"), light_.color(QPalette::Window));
    QCOMPARE(role("primary"), light_.color(QPalette::WindowText));
    const QColor lightGreen = role("green");
    QGuiApplication::setPalette(darkPalette());
    QCOMPARE(role("background"), darkPalette().color(QPalette::Window));
    QCOMPARE(role("primary"), darkPalette().color(QPalette::WindowText));
    // QPalette has no green role to compare with, so the check is only that the shade differs
    // between the palettes.
    QVERIFY(role("green") != lightGreen);
}

KORV_WINDOW_TEST_MAIN(ThemeContrastTest)
#include "ThemeContrastTest.moc"
