#include "FilePaths.h"

#include <QByteArray>
#include <QFile>

namespace korv {

QString pathText(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

std::filesystem::path pathFromText(const QString& text) { return QFile::encodeName(text).toStdString(); }

QUrl fileUrl(const std::filesystem::path& path)
{
    // QUrl::fromLocalFile() would take a text, and lose what is not UTF-8.
    return QUrl::fromEncoded("file://" + QByteArray(path.c_str()).toPercentEncoding("/"), QUrl::StrictMode);
}

std::filesystem::path pathFromUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // The encoded path keeps the bytes that QUrl::toLocalFile() would
    // replace when they are not UTF-8.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace korv
