#pragma once

#include <fuse.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

#include "backing_paths.h"
#include "fat_rules.h"
#include "layer.h"

// Shared by the request handlers.
namespace tamsel::fuse_layer {

inline Layer& current_layer() { return *static_cast<Layer*>(fuse_get_context()->private_data); }

// Counts the request and waits as long as a round trip to a network share would take.
inline Layer& serve(Op op) {
    Layer& layer = current_layer();
    layer.counters.add(op);
    if (layer.options.delay_us > 0) ::usleep(layer.options.delay_us);
    return layer;
}

inline std::string backing(const Layer& layer, const char* path) {
    return backing_path(layer.root, path, layer.options.fat);
}

// In FAT mode a name FAT can't hold is refused before anything is made.
inline int refused_name(const Layer& layer, const char* path) {
    return layer.options.fat && !fat_name_allowed(last_name(path)) ? -EINVAL : 0;
}

// Held while a name is looked up and made, in FAT mode only.
inline std::unique_lock<std::mutex> making_names(Layer& layer) {
    return layer.options.fat ? std::unique_lock(layer.making_names) : std::unique_lock<std::mutex>();
}

// A system call's result as FUSE wants it: the errno of the backing folder, negated.
inline int answer(long result) { return result < 0 ? -errno : 0; }

inline int answer_count(long result) { return result < 0 ? -errno : static_cast<int>(result); }

// The handlers of each group, filled into one table.
void add_name_operations(fuse_operations& ops);
void add_file_operations(fuse_operations& ops);
void add_folder_operations(fuse_operations& ops);

}  // namespace tamsel::fuse_layer
