// A backup run in a process of its own, for tests that must kill a run for real.
// Usage: backup_child <src> <backup root> <mode> <compare>
// Prints one line per worker event as soon as it arrives, so the parent can pick its moment;
// exits 0 when the run finished well, 1 otherwise.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "engine/backup_worker.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: backup_child SRC ROOT MODE COMPARE\n");
        return 2;
    }
    auto queue = std::make_shared<tamsel::EventQueue>();
    tamsel::BackupWorker worker(argv[1], argv[2], tamsel::parse_run_options(argv[3], argv[4]), queue);
    worker.start();
    for (;;) {
        std::optional<tamsel::WorkerEvent> event = queue->try_pop();
        if (!event) {
            std::this_thread::yield();
            continue;
        }
        std::string text;
        if (const auto* log = std::get_if<tamsel::event::Log>(&event->payload)) text = log->text;
        if (const auto* phase = std::get_if<tamsel::event::Phase>(&event->payload)) text = phase->text;
        std::printf("%s %s\n", tamsel::event_kind(event->payload).data(), text.c_str());
        std::fflush(stdout);
        if (const auto* finished = std::get_if<tamsel::event::Finished>(&event->payload)) {
            while (worker.is_alive()) std::this_thread::yield();
            return finished->ok ? 0 : 1;
        }
    }
}
