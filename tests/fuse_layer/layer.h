#pragma once

#include <mutex>

#include "layer_options.h"
#include "op_counters.h"

struct fuse_operations;

namespace tamsel::fuse_layer {

// What every request handler shares: the switches, the backing folder and the counts.
struct Layer {
    LayerOptions options;
    int root = -1;  // the backing folder, opened once
    OpCounters counters;
    // In FAT mode a name is looked up without regard to case and then made; two requests making
    // names that differ only in case must not both find nothing and both make one.
    std::mutex making_names;
};

// The request handlers, passing each request on to the backing folder; they find the Layer
// as the file system's private data.
const fuse_operations& layer_operations();

}  // namespace tamsel::fuse_layer
