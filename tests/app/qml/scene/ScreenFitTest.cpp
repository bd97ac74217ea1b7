// On a screen with less room than the window would like (a HiDPI screen
// scaled to 200 %, given by the offscreen platform's settings), the window
// still fits in it, and at its least size the footer's menu button shows
// whole while the sections scroll to their end; a new result is scrolled
// into view. The sections' scroll bar shows while they do not fit.
#include <QScreen>
#include <QtTest>

#include "FilePaths.h"
#include "WindowRig.h"

using namespace korv;
using namespace korv::test;

namespace {

QRectF sceneArea(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// The scroll bars shown in the window.
QList<QQuickItem*> shownScrollBars(const QQuickWindow& window)
{
    QList<QQuickItem*> shown;
    for (QQuickItem* item : window.findChildren<QQuickItem*>())
        if (item->inherits("QQuickScrollBar") && item->isVisible())
            shown.append(item);
    return shown;
}

}  // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void windowFitsItsScreen();
    void newResultScrollsIntoView();
    void scrollBarShowsWhileSectionsDoNotFit();
};

void ScreenFitTest::windowFitsItsScreen()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.installGame());
    QQuickWindow* window = rig.window();
    const QRect room = window->screen()->availableGeometry();
    // Else the window's usual least size fits, and nothing is shown here.
    QVERIFY2(room.width() < 560 || room.height() < 580,
             qPrintable(QString("the screen has %1x%2 to spare").arg(room.width()).arg(room.height())));

    QVERIFY2(window->width() <= room.width() && window->height() <= room.height(),
             qPrintable(QString("ideal %1x%2").arg(window->width()).arg(window->height())));
    const QSize least = window->minimumSize();
    QVERIFY2(least.width() <= room.width() && least.height() <= room.height(),
             qPrintable(QString("least %1x%2").arg(least.width()).arg(least.height())));

    window->resize(least);
    QTRY_COMPARE(window->size(), least);
    const QRectF inside(QPointF(0, 0), least);
    auto* button = window->findChild<QQuickItem*>(QStringLiteral("maintenanceButton"));
    QVERIFY(button);
    QTRY_VERIFY2(inside.contains(sceneArea(button)), "the Maintenance button is out of the window");

    auto* scroller = window->findChild<QQuickItem*>(QStringLiteral("sectionsScroller"));
    QVERIFY(scroller);
    const qreal furthest = scroller->property("contentHeight").toReal() - scroller->height();
    QVERIFY2(furthest > 0, "the sections fit: nothing is left to scroll to");
    scroller->setProperty("contentY", furthest);
    auto* sections = scroller->property("contentItem").value<QQuickItem*>()->childItems().first();
    QVERIFY(sceneArea(sections).bottom() <= sceneArea(scroller).bottom() + 0.5);
    QVERIFY(sceneArea(scroller).bottom() <= sceneArea(button).top());
}

// An import of a copy that lacks shared files ends in an error banner,
// below the fold of the short window until it is scrolled to.
void ScreenFitTest::newResultScrollsIntoView()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.installGame());
    rig.window()->resize(rig.window()->minimumSize());
    auto* scroller = rig.window()->findChild<QQuickItem*>(QStringLiteral("sectionsScroller"));
    QVERIFY(scroller);
    TempDir copy;
    makeCollection(copy.path(), {.sharedFiles = requiredFilesButTwo()});
    rig.model->add({fileUrl(copy.path())});
    QVERIFY(rig.waitForMessage());
    QTRY_VERIFY(rig.findByName(rig.model->message()->text));
    const QQuickItem* banner = rig.findByName(rig.model->message()->text);
    QTRY_VERIFY2(sceneArea(scroller).contains(sceneArea(banner)), "the banner is not in view");
}

// Shown at the scroller's right edge, its whole height, while the sections
// do not fit; gone while they fit, and back when they no longer do.
void ScreenFitTest::scrollBarShowsWhileSectionsDoNotFit()
{
    WindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(rig.installGame());
    QQuickWindow* window = rig.window();
    auto* scroller = window->findChild<QQuickItem*>(QStringLiteral("sectionsScroller"));
    QVERIFY(scroller);
    const QSize least = window->minimumSize();
    const struct {
        QSize size;
        bool scrolls;
    } cases[] = {{least, true}, {QSize(least.width(), 4 * least.height()), false}, {least, true}};
    for (const auto& [size, scrolls] : cases) {
        window->resize(size);
        QTRY_COMPARE(window->size(), size);
        QTRY_COMPARE(scroller->property("contentHeight").toReal() > scroller->height(), scrolls);
        QTRY_COMPARE(shownScrollBars(*window).size(), scrolls ? 1 : 0);
        if (!scrolls)
            continue;
        const QRectF bar = sceneArea(shownScrollBars(*window).first());
        const QRectF area = sceneArea(scroller);
        QCOMPARE(bar.right(), area.right());
        QCOMPARE(bar.top(), area.top());
        QCOMPARE(bar.bottom(), area.bottom());
    }
}

KORV_WINDOW_TEST_MAIN(ScreenFitTest)
#include "ScreenFitTest.moc"
