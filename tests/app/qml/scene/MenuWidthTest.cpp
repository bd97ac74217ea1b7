// Every menu of the window, opened as a user opens it, shows each entry
// whole, its shortcut included, at the usual font and at the larger ones
// desktops give.
#include <QFont>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "WindowRig.h"

using namespace korv;
using namespace korv::test;

namespace {

// The menu an entry belongs to.
QObject* menuOf(QObject* entry)
{
    QObject* object = entry;
    while (object && !object->inherits("QQuickMenu"))
        object = object->parent();
    return object;
}

QQuickItem* entryAt(QObject* menu, int index)
{
    QQuickItem* entry = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, index));
    return entry;
}

// The texts below item that are cut (narrower than their text) or that
// stick out of the entry's bounds.
void collectCut(const QQuickItem* entry, const QQuickItem* item, QStringList& cut)
{
    if (!item->isVisible())
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty()) {
        const QString text = item->property("text").toString();
        const QRectF area = item->mapRectToItem(entry, QRectF(0, 0, item->width(), item->height()));
        if (item->implicitWidth() > item->width() + 0.5)
            cut << QString("\"%1\" needs %2 but has %3").arg(text).arg(item->implicitWidth()).arg(item->width());
        else if (area.left() < -0.5 || area.right() > entry->width() + 0.5)
            cut << QString("\"%1\" sticks out of its entry").arg(text);
    }
    for (const QQuickItem* child : item->childItems())
        collectCut(entry, child, cut);
}

// What is cut in the open menu: entries narrower than they ask to be, texts
// cut in them, the menu out of the window.
QStringList cutIn(QObject* menu, const QQuickWindow* window)
{
    QStringList cut;
    const int count = menu->property("count").toInt();
    for (int index = 0; index < count; ++index) {
        const QQuickItem* entry = entryAt(menu, index);
        if (!entry || !entry->inherits("QQuickMenuItem"))
            continue;
        if (entry->implicitWidth() > entry->width() + 0.5)
            cut << QString("entry %1 needs %2 but has %3").arg(index).arg(entry->implicitWidth()).arg(entry->width());
        collectCut(entry, entry, cut);
    }
    const qreal x = menu->property("x").toReal(), width = menu->property("width").toReal();
    const QPointF origin = menu->property("parent").value<QQuickItem*>()->mapToScene(QPointF(x, 0));
    if (origin.x() < -0.5 || origin.x() + width > window->width() + 0.5)
        cut << QString("the menu, %1 wide at %2, leaves the window").arg(width).arg(origin.x());
    return cut;
}

}  // namespace

class MenuWidthTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { usual_ = QGuiApplication::font(); }
    void cleanup() { QGuiApplication::setFont(usual_); }
    void everyEntryShowsWhole_data();
    void everyEntryShowsWhole();

private:
    QFont usual_;
};

void MenuWidthTest::everyEntryShowsWhole_data()
{
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<QString>("menu");
    for (const qreal pointSize : {0.0, 11.0, 12.0, 13.0}) {
        for (const char* menu : {"File", "Help", "Maintenance"}) {
            QTest::addRow("%s at %s", menu,
                          pointSize > 0 ? qPrintable(QString("%1 pt").arg(pointSize)) : "the usual font")
                << pointSize << QString(menu);
        }
    }
}

void MenuWidthTest::everyEntryShowsWhole()
{
    QFETCH(qreal, pointSize);
    QFETCH(QString, menu);
    // The desktop's font reaches the application before its window is made.
    if (pointSize > 0) {
        QFont font = usual_;
        font.setPointSizeF(pointSize);
        QGuiApplication::setFont(font);
    }
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.refreshed());
    QObject* opened = nullptr;
    if (menu == "Maintenance") {
        QObject* button = rig.window()->findChild<QObject*>(QStringLiteral("maintenanceButton"));
        QVERIFY(button && QMetaObject::invokeMethod(button, "clicked"));
        QTRY_VERIFY((opened = rig.window()->findChild<QObject*>(QStringLiteral("maintenanceMenu"))) &&
                    opened->property("opened").toBool());
    } else {
        const auto [mnemonic, entry] = menu == "File"
                                           ? std::pair{Qt::Key_F, QStringLiteral("Add Game Files…")}
                                           : std::pair{Qt::Key_H, QStringLiteral("About Korrath Lumivar for Mac")};
        QQuickItem* shown = rig.openMenu(mnemonic, entry);
        QVERIFY(shown);
        opened = menuOf(shown);
        QVERIFY(opened);
        QTRY_VERIFY(opened->property("opened").toBool());
    }
    const QStringList cut = cutIn(opened, rig.window());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
}

KORV_WINDOW_TEST_MAIN(MenuWidthTest)
#include "MenuWidthTest.moc"
