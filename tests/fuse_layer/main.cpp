// tamsel_test_fs: serves a backing folder at a mount point, optionally behaving like FAT and
// like a slow network share, and counts every request. See README.md beside this file.
#include <fcntl.h>
#include <fuse.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "counter_signals.h"
#include "layer.h"

using namespace tamsel::fuse_layer;

namespace {

constexpr int MAX_THREADS = 16;

// libfuse reads its own switches from an argv of C strings.
std::vector<char*> fuse_argv(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    return argv;
}

// Mounts, serves requests until unmounted or ended by SIGINT/SIGTERM/SIGHUP, then unmounts.
int serve(Layer& layer) {
    std::vector<std::string> words = {"tamsel_test_fs", "-o", "fsname=tamsel_test_fs,subtype=tamsel_test_fs"};
    words.insert(words.end(), layer.options.fuse_args.begin(), layer.options.fuse_args.end());
    std::vector<char*> argv = fuse_argv(words);
    fuse_args args = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());
    const fuse_operations& ops = layer_operations();
    fuse* served = fuse_new(&args, &ops, sizeof(ops), &layer);
    fuse_opt_free_args(&args);
    if (served == nullptr) return 1;
    int status = 1;
    if (fuse_mount(served, layer.options.mountpoint.c_str()) == 0) {
        if (fuse_set_signal_handlers(fuse_get_session(served)) == 0) {
            const std::unique_ptr<fuse_loop_config, void (*)(fuse_loop_config*)> loop(fuse_loop_cfg_create(),
                                                                                      fuse_loop_cfg_destroy);
            fuse_loop_cfg_set_max_threads(loop.get(), MAX_THREADS);
            fuse_loop_cfg_set_idle_threads(loop.get(), MAX_THREADS);
            status = fuse_loop_mt(served, loop.get()) == 0 ? 0 : 1;
            fuse_remove_signal_handlers(fuse_get_session(served));
        }
        fuse_unmount(served);
    }
    fuse_destroy(served);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Layer layer;
    try {
        layer.options = parse_layer_options(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "tamsel_test_fs: %s\n%s", e.what(), USAGE);
        return 64;
    }
    layer.root = ::open(layer.options.backing.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (layer.root < 0) {
        std::fprintf(stderr, "tamsel_test_fs: cannot open the backing folder %s: %s\n", layer.options.backing.c_str(),
                     std::strerror(errno));
        return 1;
    }
    int status = 0;
    {
        const CounterSignals signals(layer);
        status = serve(layer);
    }
    write_counters(layer);
    return status;
}
