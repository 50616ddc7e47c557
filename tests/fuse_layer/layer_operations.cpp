#include "layer_requests.h"

namespace tamsel::fuse_layer {

namespace {

// Nothing is kept by the kernel: every lookup and every fact of a file comes here, as on a
// share whose files others change. Files removed while open go at once (the handlers work on
// the open descriptor), rather than being renamed to hidden names that would show in the counts.
void* init(fuse_conn_info*, fuse_config* config) {
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    config->use_ino = 1;
    config->hard_remove = 1;
    config->nullpath_ok = 1;
    return fuse_get_context()->private_data;
}

fuse_operations all_operations() {
    fuse_operations ops{};
    ops.init = init;
    add_name_operations(ops);
    add_file_operations(ops);
    add_folder_operations(ops);
    return ops;
}

}  // namespace

const fuse_operations& layer_operations() {
    static const fuse_operations ops = all_operations();
    return ops;
}

}  // namespace tamsel::fuse_layer
