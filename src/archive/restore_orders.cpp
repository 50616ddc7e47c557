/*
 * Carries out one RestoreOrder. items_of turns the order into restore items. carry_out first
 * refuses a target inside the root, then holds the run lock for the whole restore, gathers the
 * items and prepares the target. It picks the overwrite rule for the action and hands everything
 * to restore_items.
 */
#include "archive/restore_orders.h"

#include "archive/as_of.h"
#include "archive/restore_view.h"
#include "common/value_error.h"

namespace tamsel::archive {

namespace {

const VersionIndex::File& file_of(const VersionIndex& index, const std::string& path) {
    const VersionIndex::File* file = index.find(path);
    // Throws when the index has no entry for the path.
    if (file == nullptr) throw ValueError("备份中没有这个文件：" + path);
    return *file;
}

std::vector<RestoreItem> items_of(const VersionIndex& index, const RestoreOrder& order) {
    switch (order.action) {
        case RestoreAction::version_to_folder:
        case RestoreAction::version_in_place:
            // The last argument is true only for a restore in place.
            return {view::version_item(file_of(index, order.path), order.version,
                                       order.action == RestoreAction::version_in_place)};
        case RestoreAction::folder_as_of:
            return select_as_of(index, order.path, order.as_of).items;
        case RestoreAction::deleted:
            // deleted leaves the switch so that every action reaches a return.
            break;
    }
    return deleted_files(index, order.path);
}

}  // namespace

RestoreResult carry_out(const VersionIndex& index, const RestoreOrder& order, RestoreRequest request) {
    refuse_target_inside_root(request.root, order.target);
    // The lock lives in this local, so it is held until restore_items returns.
    const std::optional<RunLock> lock = lock_for_restore(request.root);
    std::vector<RestoreItem> items = items_of(index, order);
    // A folder restore needs an empty or new target and refuses taken names. Every other action
    // sets aside whatever stands in the way.
    if (order.action == RestoreAction::folder_as_of) {
        prepare_empty_folder(order.target);
        request.when_taken = WhenTaken::refuse;
    } else {
        request.when_taken = WhenTaken::set_aside;
    }
    // The order's target replaces any base the caller put in the request.
    request.base = order.target;
    return restore_items(request, items);
}

}  // namespace tamsel::archive
