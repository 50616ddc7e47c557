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
    tamsel::BackupWorker worker(argv[1], argv[2], argv[4], argv[3], queue);
    worker.start();
    for (;;) {
        std::optional<tamsel::WorkerEvent> event = queue->try_pop();
        if (!event) {
            std::this_thread::yield();
            continue;
        }
        const auto* text = std::get_if<std::string>(&event->payload);
        std::printf("%s %s\n", event->kind.c_str(), text != nullptr ? text->c_str() : "");
        std::fflush(stdout);
        if (event->kind == "finished") {
            while (worker.is_alive()) std::this_thread::yield();
            return std::get<bool>(event->payload) ? 0 : 1;
        }
    }
}
