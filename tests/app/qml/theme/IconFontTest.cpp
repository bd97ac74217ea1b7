// The bundled icon font, cut down at build time, still draws every glyph of
// the icon table (a glyph left out would show as an empty box), under a
// family of its own that the views' module adds to the application's fonts.
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <memory>

#include "WindowRig.h"
#include "app/QmlModule.h"

using namespace korv;

class IconFontTest : public QObject {
    Q_OBJECT

private slots:
    void theModuleAddsTheBundledFont();
    void everyGlyphOfTheTableHasAnOutline();
    void everyIconTheViewsNameIsInTheTable();
};

namespace {

// The icon names the views' files give: every text in quotes after
// "name:", "iconName:" or "icon:" (an accessible name aside), up to the end
// of that value, so both names of a choice between two count.
QSet<QString> iconNamesInViews()
{
    static const QRegularExpression value(QStringLiteral("(?<![.\\w])(?:name|iconName|icon)\\s*:\\s*([^,}\\n]+)"));
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    QSet<QString> names;
    QDirIterator files(QStringLiteral(":/qt/qml/KorrathLumivar/qml"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& match : value.globalMatch(text)) {
            for (const QRegularExpressionMatch& name : quoted.globalMatch(match.captured(1)))
                names.insert(name.captured(1));
        }
    }
    return names;
}

// The icon table as the views read it: name to glyph. Empty when the
// module does not load, which the tests' size checks then show.
QVariantMap iconTable()
{
    QQmlEngine engine;
    registerQmlModule(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport KorrathLumivar\nQtObject { readonly property var glyphs: Icons.glyphs }",
                      QUrl());
    const std::unique_ptr<QObject> table(component.create());
    if (!table)
        qWarning("%s", qPrintable(component.errorString()));
    return table ? table->property("glyphs").toMap() : QVariantMap();
}

}  // namespace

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
    const QVariantMap glyphs = iconTable();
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

void IconFontTest::everyIconTheViewsNameIsInTheTable()
{
    const QVariantMap glyphs = iconTable();
    QVERIFY(!glyphs.isEmpty());

    const QSet<QString> names = iconNamesInViews();
    // The footer's, the banner's two and the game rows' three among them.
    for (const char* used : {"chevron.down", "xmark.octagon.fill", "info.circle.fill", "checkmark.circle.fill",
                             "hammer.circle", "circle.dashed"})
        QVERIFY2(names.contains(used), used);
    for (const QString& name : names)
        QVERIFY2(glyphs.contains(name), qPrintable(name + " has no glyph"));
}

KORV_WINDOW_TEST_MAIN(IconFontTest)
#include "IconFontTest.moc"
