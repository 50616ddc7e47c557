/*
 * Adapts the engine's BackupWorker to the app's Worker port, passing each call straight through.
 * The factory hands the app a maker of these workers. Each worker's archive cleanup hooks are
 * built from the request's cleanup settings.
 */
#include "app/ports.h"

#include "archive/cleanup_hooks.h"
#include "engine/backup_worker.h"

namespace tamsel {

namespace {

class EngineWorker final : public Worker {
public:
    EngineWorker(const WorkerRequest& request, std::shared_ptr<EventQueue> queue)
        : worker_(request.src, request.dst, request.options, std::move(queue),
                  request.log_file) {
        const CleanupSettings& cleanup = request.cleanup;
        // The rules take days, versions and the archive cap; the reserve goes separately, and the
        // system clock supplies the time.
        worker_.set_archive_hooks(archive::cleanup_hooks({cleanup.keep_days, cleanup.keep_versions, cleanup.max_archive_bytes},
                                                         cleanup.reserve_bytes, std::chrono::system_clock::now));
    }
    void start() override { worker_.start(); }
    bool is_alive() const override { return worker_.is_alive(); }
    void stop() override { worker_.stop(); }
    std::uint64_t run_id() const override { return worker_.run_id(); }

private:
    BackupWorker worker_;
};

}  // namespace

WorkerFactory engine_worker_factory() {
    return [](const WorkerRequest& request, std::shared_ptr<EventQueue> queue) -> std::unique_ptr<Worker> {
        return std::make_unique<EngineWorker>(request, std::move(queue));
    };
}

}  // namespace tamsel
