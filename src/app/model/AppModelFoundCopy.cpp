// Offering a copy of the collection found on this computer.
#include "Background.h"
#include "FilePaths.h"
#include "app/model/AppModel.h"
#include "core/finder/CopyOffer.h"
#include "core/gamedata/Places.h"

namespace korv {

namespace {

// The places are read here, on the main thread: the search's own thread
// touches nothing but the disk.
AppModel::CopySearch searchOrUsual(const AppModel::CopySearch& search)
{
    if (search)
        return search;
    return [setting = CopyFinder::settingForThisUser(Places::gameFolder())] { return CopyFinder(setting).find(); };
}

}  // namespace

// The first search waits for the first state, so that a copy is never offered
// for a moment against the empty state the model starts with.
void AppModel::watchFoundCopies()
{
    connect(this, &AppModel::stateChanged, this, &AppModel::updateFoundCopy);
    connect(this, &AppModel::statusChanged, this, &AppModel::updateFoundCopy);
    queue_->post([this] { refreshThen([this] { searchCopies(); }); });
}

// Not while an import or a move runs; an import searches again when it ends.
void AppModel::searchCopies()
{
    if (status_)
        return;
    const unsigned search = ++copySearches_;
    services_.background->start([queue = queue_, this, find = searchOrUsual(services_.findCopies), search] {
        std::vector<FoundCopy> copies = find();
        queue->post(
            [this, search, copies = std::move(copies)]() mutable { takeFoundCopies(search, std::move(copies)); });
    });
}

void AppModel::takeFoundCopies(unsigned search, std::vector<FoundCopy> copies)
{
    if (search != copySearches_)
        return;
    foundCopies_ = std::move(copies);
    updateFoundCopy();
}

void AppModel::updateFoundCopy()
{
    const FoundCopy* copy = status_ ? nullptr : copyToOffer(foundCopies_, state_);
    update(foundCopy_, copy ? pathText(copy->root) : QString(), &AppModel::foundCopyChanged);
}

void AppModel::addFoundCopy()
{
    if (const FoundCopy* copy = status_ ? nullptr : copyToOffer(foundCopies_, state_))
        add({fileUrl(copy->root)});
}

}  // namespace korv
