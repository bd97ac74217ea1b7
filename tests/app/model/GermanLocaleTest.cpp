// The window's process under a German locale: Qt's application object sets
// the C library's locale from the environment, and the texts the user reads
// keep a full stop in their numbers all the same.
#include "ModelRig.h"

#include <clocale>
#include <cstring>

#include "core/importer/ImportTexts.h"
#include "core/text/Format.h"

using namespace korv;
using namespace korv::test;

class GermanLocaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theSteamRoomTextKeepsAFullStop();
    void theImportTextsKeepAFullStop();
    void theProgressCaptionTakesTheReadersComma();
};

void GermanLocaleTest::initTestCase()
{
    QVERIFY2(std::strcmp(std::localeconv()->decimal_point, ",") == 0, "the process must run under de_DE.UTF-8");
}

void GermanLocaleTest::theSteamRoomTextKeepsAFullStop()
{
    ModelRig rig([](const std::filesystem::path&) { return std::optional(16'000'000'000ll); });
    QVERIFY(rig.refreshed());
    rig.model->startSteam();
    QTRY_COMPARE_WITH_TIMEOUT(rig.model->steamStep(), AppModel::SteamStep::Failed, 20000);
    QCOMPARE(rig.model->steamError(),
             QStringLiteral("There is not enough room: about 18.1 GB is needed and 16.0 GB is free. Free some space, "
                            "or choose another drive (Maintenance, Keep Game Files On…)."));
}

// The fraction of a progress line and the import's room text, as the
// command line and the banner show them.
void GermanLocaleTest::theImportTextsKeepAFullStop()
{
    QCOMPARE(fixed(0.75, 3), std::string("0.750"));
    const std::string room = ImportTexts::notEnoughRoom(17'500'000'000ll, 16'000'000'000ll);
    QVERIFY2(room.find("17.5 GB") != std::string::npos && room.find("16.0 GB") != std::string::npos, room.c_str());
}

// The caption under the busy line is for reading, not for tools: its numbers
// are written as the reader writes them.
void GermanLocaleTest::theProgressCaptionTakesTheReadersComma()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    TempDir copy;
    makeCollection(copy.path());
    QStringList details;
    QObject::connect(rig.model.get(), &AppModel::progressChanged, [&] { details << rig.model->progressDetail(); });
    rig.model->add({fileUrl(copy.path())});
    QVERIFY(rig.waitForMessage());
    QVERIFY2(details.contains("0,0 of 0,0 GB"), qPrintable(details.join(" | ")));
}

KORV_MODEL_TEST_MAIN(GermanLocaleTest)
#include "GermanLocaleTest.moc"
