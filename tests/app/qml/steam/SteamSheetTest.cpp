// The Steam sheet in the real window over the real model, driven by keys
// and clicks, with the stand-in downloader.

// The tests run a QGuiApplication: with the widgets' flavour, Qt Test's key
// and mouse helpers would take it for a QApplication.
#undef QT_WIDGETS_LIB

#include <algorithm>

#include <QtTest>

#include "QrScan.h"
#include "StandInDownloader.h"
#include "WindowRig.h"
#include "core/gamedata/Places.h"
#include "core/text/Format.h"

using namespace korv;
using namespace korv::test;

namespace {

using Step = AppModel::SteamStep;

const std::string firstCode = "https://s.team/q/1/5830271946180537";
const std::string secondCode = "https://s.team/q/1/7719402255318864";
const QString stopped =
    QStringLiteral("The Steam download was stopped. What was downloaded is kept: sign in again to finish.");

// Buttons take their accessible names from their texts only once a screen
// reader is active, so the tests read the texts themselves.
void collectButtons(QQuickItem* item, std::vector<std::pair<qreal, QQuickItem*>>& found)
{
    if (!item->isVisible())
        return;
    if (item->inherits("QQuickAbstractButton"))
        found.emplace_back(item->mapToScene({0, 0}).x(), item);
    for (QQuickItem* child : item->childItems())
        collectButtons(child, found);
}

QQuickItem* itemNamed(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

// The visible buttons of the sheet, left to right.
std::vector<QQuickItem*> buttons(const WindowRig& rig)
{
    std::vector<std::pair<qreal, QQuickItem*>> found;
    if (QQuickItem* sheet = itemNamed(rig.window()->contentItem(), QStringLiteral("steamSheetContent")))
        collectButtons(sheet, found);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QQuickItem*> items;
    for (const auto& [x, item] : found)
        items.push_back(item);
    return items;
}

QStringList visibleButtons(const WindowRig& rig)
{
    QStringList texts;
    for (QQuickItem* button : buttons(rig))
        texts << button->property("text").toString();
    return texts;
}

void click(const WindowRig& rig, const QString& text)
{
    const std::vector<QQuickItem*> shown = buttons(rig);
    auto button = std::find_if(shown.begin(), shown.end(),
                               [&](QQuickItem* item) { return item->property("text").toString() == text; });
    QVERIFY2(button != shown.end(), qPrintable(text));
    QQuickItem* item = *button;
    QTest::mouseClick(rig.window(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

bool sheetShown(const WindowRig& rig) { return rig.findByName("Sign in with Steam") != nullptr; }

// The sheet's own item, around its content and padding.
QQuickItem* sheetItem(const WindowRig& rig)
{
    QQuickItem* content = itemNamed(rig.window()->contentItem(), QStringLiteral("steamSheetContent"));
    return content ? content->parentItem() : nullptr;
}

// The sheet's size as drawn: the grab lays the window out first.
QSizeF drawnSize(const WindowRig& rig)
{
    rig.window()->grabWindow();
    QQuickItem* sheet = sheetItem(rig);
    return sheet ? sheet->size() : QSizeF();
}

// The part of the window where the sign-in code is drawn, as grey pixels.
QImage codeOnScreen(const WindowRig& rig)
{
    // The grab lays the window out first, so the code's place is read after.
    const QImage screen = rig.window()->grabWindow();
    QQuickItem* code = rig.findByName("QR code");
    if (!code)
        return {};
    const qreal ratio = screen.devicePixelRatio();
    const QRectF area(code->mapToScene({0, 0}), code->size());
    return screen.copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toRect())
        .convertToFormat(QImage::Format_Grayscale8);
}

std::vector<std::string> scanned(const QImage& grey)
{
    std::vector<unsigned char> bytes;
    for (int y = 0; y < grey.height(); ++y)
        bytes.insert(bytes.end(), grey.constScanLine(y), grey.constScanLine(y) + grey.width());
    return fake::scanQrCodes(grey.width(), grey.height(), bytes);
}

// Drawn without interpolation, the code has no shade between black and white.
bool onlyBlackAndWhite(const QImage& grey)
{
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        if (std::any_of(row, row + grey.width(), [](uchar value) { return value != 0 && value != 255; }))
            return false;
    }
    return true;
}

}  // namespace

class SteamSheetTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void signsInAndDownloadsEndToEnd();
    void onlyStopChangesARunningDownload();
    void returnDoesNothingWhileTheSheetIsClosed();
    void theIdleTextFollowsAMovedFolder();
    void keepsOneSizeAcrossItsSteps();

private:
    // After the model's first refresh, opens the window with the sheet
    // shown and the window active for keys.
    bool openSheet(WindowRig& rig);
    StandInDownloader downloader_;
};

void SteamSheetTest::init() { downloader_.setMode(""); }

bool SteamSheetTest::openSheet(WindowRig& rig)
{
    if (!rig.refreshed() || !rig.open())
        return false;
    rig.window()->requestActivate();
    if (!QTest::qWaitForWindowActive(rig.window()))
        return false;
    rig.model->openSteam();
    return sheetShown(rig);
}

void SteamSheetTest::signsInAndDownloadsEndToEnd()
{
    downloader_.setMode("stepwise");
    WindowRig rig;
    QVERIFY(openSheet(rig));
    AppModel& model = *rig.model;
    QCOMPARE(visibleButtons(rig), (QStringList{"Close", "Sign In"}));

    QTest::keyClick(rig.window(), Qt::Key_Return);
    QVERIFY(model.steamRunning());
    QTRY_COMPARE_WITH_TIMEOUT(model.steamStep(), Step::Scan, 20000);
    QCOMPARE(visibleButtons(rig), QStringList{"Stop"});
    const QImage first = codeOnScreen(rig);
    QQuickItem* code = rig.findByName("QR code");
    QVERIFY(code);
    QCOMPARE(code->size(), QSizeF(240, 240));
    QCOMPARE(code->x(), (code->parentItem()->width() - 240) / 2);  // centred across the sheet
    QCOMPARE(scanned(first), std::vector<std::string>{firstCode});
    const qreal scanHeight = itemNamed(rig.window()->contentItem(), "steamSheetContent")->height();
    QVERIFY(onlyBlackAndWhite(first));
    QVERIFY(rig.findByName("The code changes every so often: scan the one shown."));
    // A screen reader is told there is a code to scan now.
    QQuickItem* ready = rig.findByName("A sign-in code is ready to scan.");
    QVERIFY(ready);
    QCOMPARE(QAccessible::queryAccessibleInterface(ready)->role(), QAccessible::AlertMessage);

    QSignalSpy codes(&model, &AppModel::steamQRChanged);
    QVERIFY(downloader_.goOn());
    QVERIFY(codes.wait(20000));
    QCOMPARE(scanned(codeOnScreen(rig)), std::vector<std::string>{secondCode});

    QVERIFY(downloader_.goOn());
    QTRY_COMPARE_WITH_TIMEOUT(model.steamStep(), Step::Downloading, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!model.steamFile().isEmpty(), 20000);
    QVERIFY(!rig.findByName("QR code"));
    QVERIFY(rig.findByName("Signed in. Downloading the game's files…"));
    QQuickItem* bar = rig.findByName("Download progress");
    QVERIFY(bar);
    QVERIFY(model.steamProgress() > 0 && model.steamProgress() < 1);
    QCOMPARE(bar->property("value").toDouble(), model.steamProgress());
    QVERIFY(!bar->property("indeterminate").toBool());
    // The sheet keeps its size from the step before.
    QCOMPARE(itemNamed(rig.window()->contentItem(), "steamSheetContent")->height(), scanHeight);
    // Under the file line, how much of how much.
    const QString detail = model.steamDetail();
    QVERIFY2(detail.endsWith(" of " + QString::fromStdString(gigabytes(SteamDownload::expectedBytes)) + " GB") ||
                 detail.contains(" GB · "),
             qPrintable(detail));
    QVERIFY(rig.findByName(detail));
    const QString fileLine =
        QString::number(int(model.steamProgress() * 100)) + QStringLiteral("%  ") + model.steamFile();
    QVERIFY2(rig.findByName(fileLine), qPrintable(fileLine));
    QCOMPARE(visibleButtons(rig), QStringList{"Stop"});

    QVERIFY(downloader_.goOn());
    QTRY_COMPARE_WITH_TIMEOUT(model.steamStep(), Step::Done, 20000);
    QVERIFY(rig.findByName("Download finished."));
    QCOMPARE(visibleButtons(rig), QStringList{"Done"});
    click(rig, "Done");
    QVERIFY(!model.steamShown());
    QVERIFY(!sheetShown(rig));
    QTRY_VERIFY_WITH_TIMEOUT(model.message().has_value(), 20000);
    QCOMPARE(model.message()->text, QStringLiteral("Downloaded from Steam: Emberis, Sylvane. Ready to play."));
}

void SteamSheetTest::onlyStopChangesARunningDownload()
{
    downloader_.setMode("hang");
    WindowRig rig;
    QVERIFY(openSheet(rig));
    AppModel& model = *rig.model;
    click(rig, "Sign In");
    QTRY_COMPARE_WITH_TIMEOUT(model.steamStep(), Step::Downloading, 20000);
    QCOMPARE(visibleButtons(rig), QStringList{"Stop"});
    // No file known yet: the line is a single space, the bar indeterminate.
    QVERIFY(rig.findByName(" "));
    QVERIFY(rig.findByName("Download progress")->property("indeterminate").toBool());

    QTest::keyClick(rig.window(), Qt::Key_Escape);
    QTest::mouseClick(rig.window(), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::keyClick(rig.window(), Qt::Key_Return);
    QVERIFY(model.steamShown());
    QVERIFY(sheetShown(rig));
    QCOMPARE(model.steamStep(), Step::Downloading);
    QVERIFY(model.steamRunning());

    click(rig, "Stop");
    QTRY_COMPARE_WITH_TIMEOUT(model.steamStep(), Step::Failed, 20000);
    QCOMPARE(visibleButtons(rig), (QStringList{"Close", "Try Again"}));
    QVERIFY(rig.findByName(stopped));
    QVERIFY(sheetShown(rig));

    QTest::keyClick(rig.window(), Qt::Key_Escape);
    QVERIFY(!model.steamShown());
    QVERIFY(!sheetShown(rig));
    QCOMPARE(model.steamStep(), Step::Failed);
}

void SteamSheetTest::returnDoesNothingWhileTheSheetIsClosed()
{
    WindowRig rig;
    QVERIFY(openSheet(rig));
    QTest::keyClick(rig.window(), Qt::Key_Escape);
    QVERIFY(!rig.model->steamShown());
    QTest::keyClick(rig.window(), Qt::Key_Return);
    QVERIFY(!rig.model->steamRunning());
    QCOMPARE(rig.model->steamStep(), Step::Idle);
}

void SteamSheetTest::theIdleTextFollowsAMovedFolder()
{
    auto details = [](const std::filesystem::path& folder) {
        return QStringLiteral("About 17 GB is downloaded into ") + QString::fromStdString(folder.string()) +
               QStringLiteral(". Files already there are checked and kept.");
    };
    WindowRig rig;
    QVERIFY(openSheet(rig));
    makeCollection(Places::gameFolder());  // files for the move to carry
    const std::filesystem::path before = Places::gameFolder();
    QVERIFY(rig.findByName(details(before)));
    QTest::keyClick(rig.window(), Qt::Key_Escape);

    TempDir elsewhere;
    rig.dialog->answer = fileUrl(elsewhere.path());
    QSignalSpy refreshes(rig.model.get(), &AppModel::refreshed);
    rig.model->chooseGameFolder();
    QVERIFY(rig.model->status().has_value());  // moving the files that are there
    QVERIFY(refreshes.wait(20000));
    QVERIFY(std::filesystem::exists(elsewhere / "Game/Data/CONFIG.MEG"));
    rig.model->openSteam();
    QVERIFY(rig.findByName(details(elsewhere / "Game")));
    QVERIFY(!rig.findByName(details(before)));
}

// From the moment it opens the sheet neither grows nor shrinks, whichever
// step it shows.
void SteamSheetTest::keepsOneSizeAcrossItsSteps()
{
    downloader_.setMode("connecting");
    WindowRig rig;
    QVERIFY(openSheet(rig));
    AppModel& model = *rig.model;
    const QSizeF idle = drawnSize(rig);
    QVERIFY(!idle.isEmpty());
    QQuickItem* sheet = sheetItem(rig);
    QSignalSpy grown(sheet, &QQuickItem::heightChanged);
    QSignalSpy widened(sheet, &QQuickItem::widthChanged);

    click(rig, "Sign In");
    QCOMPARE(model.steamStep(), Step::Connecting);
    QVERIFY(rig.findByName("Connecting to Steam…"));
    QCOMPARE(drawnSize(rig), idle);
    click(rig, "Stop");
    QTRY_COMPARE_WITH_TIMEOUT(model.steamStep(), Step::Failed, 20000);
    QVERIFY(rig.findByName(stopped));
    QCOMPARE(drawnSize(rig), idle);

    downloader_.setMode("stepwise");
    click(rig, "Try Again");
    QTRY_COMPARE_WITH_TIMEOUT(model.steamStep(), Step::Scan, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.findByName("QR code"), 20000);
    QCOMPARE(drawnSize(rig), idle);
    QCOMPARE(rig.findByName("QR code")->size(), QSizeF(240, 240));  // at its full size in that room
    QSignalSpy codes(&model, &AppModel::steamQRChanged);
    QVERIFY(downloader_.goOn());
    QVERIFY(codes.wait(20000));
    QVERIFY(downloader_.goOn());
    QTRY_VERIFY_WITH_TIMEOUT(!model.steamFile().isEmpty(), 20000);
    QCOMPARE(model.steamStep(), Step::Downloading);
    QCOMPARE(drawnSize(rig), idle);
    QVERIFY(downloader_.goOn());
    QTRY_COMPARE_WITH_TIMEOUT(model.steamStep(), Step::Done, 20000);
    QVERIFY(rig.findByName("Download finished."));
    QCOMPARE(drawnSize(rig), idle);
    // Nor for a moment between the steps.
    QCOMPARE(grown.count(), 0);
    QCOMPARE(widened.count(), 0);
}

KORV_WINDOW_TEST_MAIN(SteamSheetTest)
#include "SteamSheetTest.moc"
