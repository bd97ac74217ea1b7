#pragma once

#include <QSslCertificate>
#include <QSslKey>

#include <filesystem>

namespace korv::test {

// A certificate with its private key, as a TLS server presents it.
struct ServerIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

// Certificates made for one test run, all for the address 127.0.0.1.
struct TestCertificates {
    QSslCertificate authority;  // the test's own certificate authority
    QString authorityFile;      // the same, as a PEM file
    ServerIdentity trusted;     // signed by the authority
    ServerIdentity stranger;    // signed by itself, trusted by nobody
};

// Generates fresh certificates with the openssl tool in the given folder;
// throws std::runtime_error when the tool fails.
TestCertificates makeTestCertificates(const std::filesystem::path& folder);

}  // namespace korv::test
