/*
 * Runs one backup through run_backup, either on a detached thread (start) or on the caller's
 * thread (run). The worker and the thread share one State by shared_ptr, so either may outlive the
 * other. The constructor and set_archive_hooks fill the setup, which the thread then reads without
 * a lock, so the setup must be complete before start. stop only raises a flag that the run polls.
 */
#include "engine/backup_worker.h"

#include <atomic>
#include <thread>

#include "common/path_text.h"
#include "engine/backup_run.h"

namespace tamsel {

namespace {

std::uint64_t next_run_id() {
    // Pre-increment makes the first id 1, and the atomic keeps ids distinct across threads.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

}  // namespace

// Shared between the worker object and its detached thread, so either may go first.
struct BackupWorker::State {
    RunSetup setup;
    std::shared_ptr<EventQueue> queue;
    std::uint64_t run_id = next_run_id();
    std::atomic<bool> stop{false};
    std::atomic<bool> alive{false};
};

BackupWorker::BackupWorker(std::string src_dir, std::string backup_root, RunOptions options,
                           std::shared_ptr<EventQueue> event_queue, std::optional<std::string> log_file,
                           NowFunction now, NowFunction journal_now)
    : state_(std::make_shared<State>()) {
    state_->setup.src_dir = path_from_utf8(src_dir);
    state_->setup.backup_root = path_from_utf8(backup_root);
    state_->setup.options = std::move(options);
    if (log_file) state_->setup.log_file = path_from_utf8(*log_file);
    state_->setup.now = std::move(now);
    state_->setup.journal_now = std::move(journal_now);
    state_->queue = std::move(event_queue);
}

void BackupWorker::set_archive_hooks(ArchiveHooks hooks) { state_->setup.archive = std::move(hooks); }

void BackupWorker::start() {
    // Raised before the thread exists, so is_alive is already true when start returns; if creating
    // the thread throws, the flag is cleared and the exception rethrown.
    state_->alive = true;
    try {
        std::thread([state = state_] {
            run_backup(state->setup, *state->queue, state->run_id, state->stop);
            state->alive = false;
        }).detach();
    } catch (...) {
        state_->alive = false;
        throw;
    }
}

bool BackupWorker::is_alive() const { return state_->alive; }

void BackupWorker::stop() { state_->stop = true; }

bool BackupWorker::is_stopped() const { return state_->stop; }

void BackupWorker::run() { run_backup(state_->setup, *state_->queue, state_->run_id, state_->stop); }

std::uint64_t BackupWorker::run_id() const { return state_->run_id; }

}  // namespace tamsel
