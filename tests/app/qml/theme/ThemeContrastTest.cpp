// Every text colour of the theme against the background it is drawn on
// reaches WCAG AA (4.5:1), and every outline of a control 3:1, in a light
// and in a dark desktop palette; panels over the window stand out from it.
#include <QColor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <cmath>
#include <memory>
#include <tuple>

#include "DarkPalette.h"
#include "WindowRig.h"
#include "app/QmlModule.h"

using namespace korv;
using namespace korv::test;

namespace {

double channel(double value) { return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); }

double luminance(const QColor& colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// top, translucent, painted over an opaque bottom.
QColor over(const QColor& top, const QColor& bottom)
{
    const auto mix = [&](double a, double b) { return a * top.alphaF() + b * (1 - top.alphaF()); };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                            mix(top.blueF(), bottom.blueF()));
}

}  // namespace

class ThemeContrastTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void textStandsOutFromItsBackground_data();
    void textStandsOutFromItsBackground();
    void panelsStandOutFromTheDimmedWindow_data();
    void panelsStandOutFromTheDimmedWindow();
    void followsThePalette();

private:
    QColor role(const char* name) const
    {
        return theme_->property("theme").value<QObject*>()->property(name).value<QColor>();
    }

    QPalette light_;
    QQmlEngine engine_;
    std::unique_ptr<QObject> theme_;
};

void ThemeContrastTest::initTestCase()
{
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
    QTest::addColumn<double>("least");
    constexpr double text = 4.5, outline = 3;
    const QList<std::tuple<QByteArray, QByteArray, double>> drawn{
        // the window: header, status line
        {"primary", "background", text},
        {"secondary", "background", text},
        {"link", "background", text},
        // the badge
        {"amberText", "badgeBackground", text},
        // the status card and its rows
        {"primary", "cardBackground", text},
        {"secondary", "cardBackground", text},
        {"green", "cardBackground", text},
        {"orange", "cardBackground", text},
        // the Play button, enabled and disabled
        {"accentText", "accent", text},
        {"secondary", "disabledFill", text},
        // the banner's text and icon
        {"primary", "errorBackground", text},
        {"red", "errorBackground", text},
        {"primary", "infoBackground", text},
        {"blue", "infoBackground", text},
        // the panels over the window: the Steam sheet, the confirmation
        {"primary", "raisedBackground", text},
        {"secondary", "raisedBackground", text},
        {"green", "raisedBackground", text},
        {"red", "raisedBackground", text},
        // the drop zone's dashed border, idle and while a drag hovers
        {"dropZoneIdleBorder", "background", outline},
        {"dropZoneTargetedBorder", "background", outline},
    };
    for (bool dark : {false, true}) {
        for (const auto& [colour, background, least] : drawn)
            QTest::addRow("%s: %s on %s", dark ? "dark" : "light", colour.data(), background.data())
                << dark << colour << background << least;
    }
}

void ThemeContrastTest::textStandsOutFromItsBackground()
{
    QFETCH(bool, dark);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, background);
    QFETCH(double, least);
    QGuiApplication::setPalette(dark ? darkPalette() : light_);
    const double ratio = contrast(role(text), role(background));
    QVERIFY2(ratio >= least, qPrintable(QString("%1 on %2: %3:1 (%4 on %5)")
                                            .arg(text, background)
                                            .arg(ratio, 0, 'f', 2)
                                            .arg(role(text).name(), role(background).name())));
}

void ThemeContrastTest::panelsStandOutFromTheDimmedWindow_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// A modal panel's surface against the window as its dimming leaves it, and
// that window against itself undimmed: both differ plainly.
void ThemeContrastTest::panelsStandOutFromTheDimmedWindow()
{
    QFETCH(bool, dark);
    QGuiApplication::setPalette(dark ? darkPalette() : light_);
    const QColor window = role("background");
    const QColor dimmed = over(role("dimming"), window);
    QVERIFY2(
        contrast(role("raisedBackground"), dimmed) >= 1.5,
        qPrintable(QString("panel %1 on the dimmed window %2").arg(role("raisedBackground").name(), dimmed.name())));
    QVERIFY2(contrast(window, dimmed) >= 1.3,
             qPrintable(QString("window %1 dimmed to %2").arg(window.name(), dimmed.name())));
}

// The theme takes its colours from whatever palette the desktop gives now.
void ThemeContrastTest::followsThePalette()
{
    QGuiApplication::setPalette(light_);
    QCOMPARE(role("background"), light_.color(QPalette::Window));
    QCOMPARE(role("primary"), light_.color(QPalette::WindowText));
    const QColor lightGreen = role("green");
    QGuiApplication::setPalette(darkPalette());
    QCOMPARE(role("background"), darkPalette().color(QPalette::Window));
    QCOMPARE(role("primary"), darkPalette().color(QPalette::WindowText));
    QVERIFY(role("green") != lightGreen);
}

KORV_WINDOW_TEST_MAIN(ThemeContrastTest)
#include "ThemeContrastTest.moc"
