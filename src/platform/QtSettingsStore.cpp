#include "QtSettingsStore.h"

#include <QSettings>

#include <memory>
#include <system_error>

#include "core/gamedata/DurableFiles.h"

namespace korv {

namespace {

std::unique_ptr<QSettings> settings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Korrath Lumivar"),
                                       QStringLiteral("Korrath Lumivar for Mac"));
}

}  // namespace

std::optional<std::string> QtSettingsStore::string(const std::string& key) const
{
    QVariant value = settings()->value(QString::fromStdString(key));
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toStdString();
}

void QtSettingsStore::setString(const std::string& key, const std::string& value)
{
    auto store = settings();
    store->setValue(QString::fromStdString(key), QString::fromStdString(value));
    store->sync();
    // The stored folder says where the game files are: a move removes the
    // old folder only after this, so it must be on the disk by then.
    if (store->status() == QSettings::NoError) {
        try {
            syncFile(store->fileName().toStdString());
        } catch (const std::system_error&) {
        }
    }
}

}  // namespace korv
