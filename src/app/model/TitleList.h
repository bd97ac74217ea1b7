#pragma once

#include <vector>

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "core/gamedata/GameState.h"

namespace korv {

// The catalogue's titles, one row each in catalogue order, with what the
// game state says of each: the title rows' model (the AppModel's "titles").
class TitleList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The model hands out its titles.")

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        NameRole,
        ReadyRole,   // nothing missing and its own files there
        AddedRole,   // its own files there
        VideosRole,  // its videos archive there
        StatusTextRole,
    };

    // Every title, as the empty state shows it.
    explicit TitleList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows the titles as state has them; only the rows that change are
    // announced, each with its own dataChanged.
    void show(const GameState& state);

private:
    struct Row {
        bool ready = false;
        bool added = false;
        bool videos = false;

        bool operator==(const Row&) const = default;
    };

    static Row rowOf(const Title& title, const GameState& state);
    static QString statusText(const Row& row);

    std::vector<Row> rows_;
};

}  // namespace korv
