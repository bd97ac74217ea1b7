// The bundled icon font, cut down at build time, still draws every glyph of
// the icon table (a glyph left out would show as an empty box), under a
// family of its own that the views' module adds to the application's fonts.
#include <QFile>
#include <QFontDatabase>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRawFont>
#include <QtTest>

#include <memory>

#include "QmlModule.h"
#include "WindowRig.h"

using namespace korv;

class IconFontTest : public QObject {
    Q_OBJECT

private slots:
    void theModuleAddsTheBundledFont();
    void everyGlyphOfTheTableHasAnOutline();
};

void IconFontTest::theModuleAddsTheBundledFont()
{
    QQmlEngine engine;
    registerQmlModule(engine);
    QStringList added;
    for (int id = 0; id < 8; ++id)
        added += QFontDatabase::applicationFontFamilies(id);
    QCOMPARE(added, QStringList{"Korrath Lumivar Icons"});
}

void IconFontTest::everyGlyphOfTheTableHasAnOutline()
{
    QQmlEngine engine;
    registerQmlModule(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport KorrathLumivar\nQtObject { readonly property var glyphs: Icons.glyphs }",
                      QUrl());
    const std::unique_ptr<QObject> table(component.create());
    QVERIFY2(table, qPrintable(component.errorString()));
    const QVariantMap glyphs = table->property("glyphs").toMap();
    QVERIFY(glyphs.size() >= 11);

    QFile file(":/KorrathLumivar/fonts/Icons.ttf");
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QRawFont font(file.readAll(), 24);
    QVERIFY(font.isValid());
    QCOMPARE(font.familyName(), QString("Korrath Lumivar Icons"));
    for (auto it = glyphs.cbegin(); it != glyphs.cend(); ++it) {
        const QString character = it.value().toString();
        QCOMPARE(character.size(), 1);
        QVERIFY2(font.supportsCharacter(character.at(0)), qPrintable(it.key()));
        const QList<quint32> indexes = font.glyphIndexesForString(character);
        QVERIFY2(!font.pathForGlyph(indexes.value(0)).isEmpty(), qPrintable(it.key()));
    }
}

KORV_WINDOW_TEST_MAIN(IconFontTest)
#include "IconFontTest.moc"
