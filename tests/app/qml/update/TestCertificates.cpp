/*
 * Drives the openssl command line tool to make an authority, a server certificate signed by it and
 * a self-signed one, then reads the files into Qt's types. The steps build on each other: the
 * extension file and the authority's key and certificate must be on disk before the server's
 * request is signed. A failed tool run or an unreadable file throws.
 */
#include "TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <stdexcept>

#include "TestSupport.h"

namespace korv::test {

namespace {

// The -nodes option leaves the key file unencrypted, so it can be read back without a passphrase.
const QStringList newKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};

QString pathIn(const std::filesystem::path& folder, const char* name)
{
    return QString::fromStdString((folder / name).string());
}

void openssl(const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start("openssl", arguments);
    // False after a minute's wait and also when the tool could not be started, so a missing
    // openssl throws as well.
    const bool ended = tool.waitForFinished(60000);
    if (!ended || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw std::runtime_error("openssl " + arguments.join(' ').toStdString() +
                                 " failed: " + tool.readAll().toStdString());
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

ServerIdentity identityFrom(const std::filesystem::path& folder, const char* certificate, const char* key)
{
    // The algorithm must match the kind of key newKey asks for, or QSslKey comes out null.
    return {QSslCertificate(contentOf(pathIn(folder, certificate))), QSslKey(contentOf(pathIn(folder, key)), QSsl::Ec)};
}

}  // namespace

TestCertificates makeTestCertificates(const std::filesystem::path& folder)
{
    const auto at = [&folder](const char* name) { return pathIn(folder, name); };
    // The address goes in at signing time, through -extfile; the signing request below does not
    // carry it.
    writeFile(folder / "server.ext", "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    openssl(QStringList{"req", "-x509"} + newKey +
            QStringList{"-keyout", at("ca.key"), "-out", at("ca.crt"), "-days", "2", "-subj", "/CN=Feed Test CA"});
    openssl(QStringList{"req"} + newKey +
            QStringList{"-keyout", at("server.key"), "-out", at("server.csr"), "-subj", "/CN=127.0.0.1"});
    openssl({"x509", "-req", "-in", at("server.csr"), "-CA", at("ca.crt"), "-CAkey", at("ca.key"), "-set_serial", "2",
             "-days", "2", "-extfile", at("server.ext"), "-out", at("server.crt")});
    // Same name and address as the server's certificate, so a client cannot tell it apart by host.
    openssl(QStringList{"req", "-x509"} + newKey +
            QStringList{"-keyout", at("stranger.key"), "-out", at("stranger.crt"), "-days", "2", "-subj",
                        "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    return {QSslCertificate(contentOf(at("ca.crt"))), at("ca.crt"), identityFrom(folder, "server.crt", "server.key"),
            identityFrom(folder, "stranger.crt", "stranger.key")};
}

}  // namespace korv::test
