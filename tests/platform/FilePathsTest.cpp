// Paths to Qt's addresses and texts and back.
#include <QtTest>

#include "FilePaths.h"

using namespace korv;

class FilePathsTest : public QObject {
    Q_OBJECT

private slots:
    void addressesKeepEveryByte_data();
    void addressesKeepEveryByte();
    void addressesAreTheOnesQtMakes();
    void textsFollowTheFileNameEncoding();
    void onlyLocalAddressesNameAPath();
};

void FilePathsTest::addressesKeepEveryByte_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("spaces") << QByteArray("/tmp/Korrath Lumivar for Mac/Saves");
    QTest::newRow("UTF-8") << QByteArray("/tmp/caf\xc3\xa9/Game");
    // Neither 0xE9 before a space nor 0xFF is valid UTF-8, so a path that passed through decoded
    // text would come back changed.
    QTest::newRow("Latin-1, not UTF-8") << QByteArray("/tmp/caf\xe9 \xff/Game");
    // Left unescaped, %20 would turn into a space, # would start a fragment and ? a query.
    QTest::newRow("signs of an address") << QByteArray("/tmp/a%20b#c?d");
    // Paths compare element by element, and the trailing separator adds an empty last element, so
    // losing it fails the comparison.
    QTest::newRow("trailing separator") << QByteArray("/tmp/Game/");
}

void FilePathsTest::addressesKeepEveryByte()
{
    QFETCH(QByteArray, path);
    const std::filesystem::path original = path.toStdString();
    const QUrl url = fileUrl(original);
    QVERIFY(url.isLocalFile());
    QCOMPARE(pathFromUrl(url), original);
    QCOMPARE(pathFromUrl(QUrl::fromEncoded(url.toEncoded())), original);  // as a drop carries it
}

void FilePathsTest::addressesAreTheOnesQtMakes()
{
    const QString text = QStringLiteral("/tmp/Korrath Lumivar for Mac/caf\u00e9");
    // Keeping odd bytes must not give ordinary names a form of their own: for valid text the
    // address equals Qt's.
    QCOMPARE(fileUrl(pathFromText(text)), QUrl::fromLocalFile(text));
}

void FilePathsTest::textsFollowTheFileNameEncoding()
{
    const QString text = QStringLiteral("/tmp/caf\u00e9/Game");
    // The single character U+00E9 becomes the two bytes C3 A9, and the next line turns them back.
    QCOMPARE(pathFromText(text), std::filesystem::path("/tmp/caf\xc3\xa9/Game"));
    QCOMPARE(pathText(pathFromText(text)), text);
}

void FilePathsTest::onlyLocalAddressesNameAPath()
{
    // An empty path is the answer for an address that names no local file, be it a remote one or
    // an empty one.
    QCOMPARE(pathFromUrl(QUrl(QStringLiteral("https://example.org/Game"))), std::filesystem::path());
    QCOMPARE(pathFromUrl(QUrl()), std::filesystem::path());
}

QTEST_GUILESS_MAIN(FilePathsTest)
#include "FilePathsTest.moc"
