#pragma once

#include <filesystem>

#include <QString>
#include <QUrl>

namespace korv {

// The one conversion between the program's paths and Qt's texts and
// addresses. A file name is bytes. An address keeps every byte of it
// (percent-encoded), so a folder whose name is not valid UTF-8 reaches the
// importer as it is on disk, from a drop as from the folder dialog. A text
// goes through the file-name encoding (QFile::encodeName and decodeName), as
// Qt's own file functions do; it is what the user reads.
QString pathText(const std::filesystem::path& path);
std::filesystem::path pathFromText(const QString& text);
QUrl fileUrl(const std::filesystem::path& path);
// The local path an address names; empty when it names no local file.
std::filesystem::path pathFromUrl(const QUrl& url);

}  // namespace korv
