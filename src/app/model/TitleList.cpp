/*
 * Presents the fixed catalogue to QML as a flat list. Keys and names are read from the catalogue
 * on each request, while the flags from the game state are cached in rows_ under the same index.
 * show() compares a new state with that cache and announces the differences, upon which views ask
 * data() again.
 */
#include "app/model/TitleList.h"

#include "core/gamedata/GameFiles.h"

namespace korv {

// One row per title, all flags false. The size is never changed afterwards, so the catalogue must
// keep its length and order.
TitleList::TitleList(QObject* parent) : QAbstractListModel(parent), rows_(GameFiles::titles().size()) {}

// A flat list: a valid parent is a row, and rows have no children.
int TitleList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant TitleList::data(const QModelIndex& index, int role) const
{
    // Rejects invalid, foreign and out-of-range indexes, which keeps the unchecked lookups below
    // within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Title& title = GameFiles::titles()[size_t(index.row())];
    const Row& row = rows_[size_t(index.row())];
    switch (role) {
    case KeyRole:
        return QString::fromStdString(title.key);
    case NameRole:
        return QString::fromStdString(title.name);
    case ReadyRole:
        return row.ready;
    case AddedRole:
        return row.added;
    case VideosRole:
        return row.videos;
    case StatusTextRole:
        return statusText(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> TitleList::roleNames() const
{
    return {{KeyRole, "key"},     {NameRole, "name"},     {ReadyRole, "ready"},
            {AddedRole, "added"}, {VideosRole, "videos"}, {StatusTextRole, "statusText"}};
}

void TitleList::show(const GameState& state)
{
    const std::vector<Title>& titles = GameFiles::titles();
    for (size_t i = 0; i < titles.size(); ++i) {
        Row row = rowOf(titles[i], state);
        if (row == rows_[i])
            continue;
        // Stored before the signal, because views answer dataChanged by reading data() at once.
        rows_[i] = row;
        const QModelIndex changed = index(int(i));
        // Key and name are left out as they do not depend on the state; the status text is listed
        // because it follows from the flags.
        emit dataChanged(changed, changed, {ReadyRole, AddedRole, VideosRole, StatusTextRole});
    }
}

TitleList::Row TitleList::rowOf(const Title& title, const GameState& state)
{
    return {.ready = state.isReady(title),
            .added = state.installed.contains(title.key),
            .videos = state.videos.contains(title.key)};
}

// The first that holds: ready, waiting for the shared files, not added.
QString TitleList::statusText(const Row& row)
{
    // Missing videos do not keep a title from being ready; they only change the wording.
    if (row.ready)
        return row.videos ? QStringLiteral("Ready to play")
                          : QStringLiteral("Ready to play (without the lumivar videos)");
    if (row.added)
        return QStringLiteral("Waiting for the shared files");
    return QStringLiteral("Not added: its files were not in the copy you added");
}

}  // namespace korv
