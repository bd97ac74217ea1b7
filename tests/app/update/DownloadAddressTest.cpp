#include <QTest>

#include "app/update/DownloadAddress.h"

class DownloadAddressTest : public QObject {
    Q_OBJECT

private slots:
    void judgesAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("acceptable");
        const struct {
            const char* address;
            bool acceptable;
        } cases[] = {
            {"https://example.org/KL-1.10.0.dmg", true},
            {"https://example.org", true},
            {"https://example.org:8443/KL.dmg?from=feed#top", true},
            {"https://[2001:db8::1]/KL.dmg", true},
            {"https://192.0.2.7/KL.dmg", true},
            {"http://example.org/KL.dmg", false},
            {"ftp://example.org/KL.dmg", false},
            {"file:///etc/passwd", false},
            {"javascript:alert(1)", false},
            {"https:KL.dmg", false},
            {"https:/example.org/KL.dmg", false},
            {"https:///KL.dmg", false},
            {"https://:443/KL.dmg", false},
            {"https://user@example.org/", false},
            {"https://user:secret@example.org/", false},
            {"https://:secret@example.org/", false},
            {"https://example.org@evil.example/", false},
            {"https://[2001:db8::1/KL.dmg", false},
            {"https://example.org\\@evil.example/", false},
            {"https://exa mple.org/", false},
            {"https://example.org/a b", false},
            {"//example.org/KL.dmg", false},
            {"example.org/KL.dmg", false},
            {"", false},
        };
        for (const auto& c : cases)
            QTest::newRow(c.address) << QString(c.address) << c.acceptable;
    }

    void judgesAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, acceptable);
        const std::optional<QUrl> url = korv::downloadAddress(address.toStdString());
        QCOMPARE(url.has_value(), acceptable);
        QCOMPARE(korv::isDownloadAddress(address.toStdString()), acceptable);
        if (url)
            QCOMPARE(url->toString(), address);
    }
};

QTEST_GUILESS_MAIN(DownloadAddressTest)
#include "DownloadAddressTest.moc"
