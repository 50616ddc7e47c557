// What the "版本与恢复" window runs in the background: reading the backup, restoring, and
// copying a version to open.
#include <windows.h>

#include <shellapi.h>

#include <chrono>
#include <cstdio>

#include "archive/local_day.h"
#include "archive/read_only_copy.h"
#include "archive/restore_view.h"
#include "archive/root_reader.h"
#include "common/path_text.h"
#include "common/value_error.h"
#include "ui_win32/restore_window.h"

namespace tamsel::win32 {

namespace view = archive::view;

namespace {

// The picker's time in the form the core reads.
std::string picked_time_text(HWND picker) {
    // Starts zeroed, so every field prints as zero if the picker fills nothing.
    SYSTEMTIME t{};
    SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
    char text[32];
    // Four-digit year and two-digit fields make 19 characters, well within the 32-byte buffer.
    std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return text;
}

// Opens the copy with the program Windows gives its type; where there is none, Windows says so.
void open_with_shell(HWND owner, const std::filesystem::path& path) {
    // The copy's own folder is passed as the working directory.
    ShellExecuteW(owner, L"open", path.c_str(), nullptr, path.parent_path().c_str(), SW_SHOWNORMAL);
}

}  // namespace

void RestoreWindow::read_root() {
    // The old index is dropped and the tree emptied first, so no stale rows can be acted on while
    // the read runs.
    index_.reset();
    fill_tree();
    // With no root there is nothing to read; only the status says so.
    if (root_.empty()) {
        set_status(view::NO_ROOT_TEXT);
        return;
    }
    set_status(view::INDEXING_TEXT);
    // A total of 0 puts the bar into marquee, since the read reports no counts.
    show_progress(0, 0);
    job().start(
        [root = root_, stop = job().stop_flag(), this] {
            auto index = std::make_shared<const archive::VersionIndex>(archive::index_backup_root(root, stop));
            return [this, index] {
                index_ = index;
                fill_tree();
                set_status(view::indexed_text(*index));
            };
        },
        [this](const std::string& message) { set_status(message); });
    // Called after start so the buttons reflect the busy state, such as the stop button.
    update_buttons();
}

void RestoreWindow::open_selected_version() {
    // A double-click reaches here too, so the open button's enabled state gates it just as it
    // gates a click.
    if (!IsWindowEnabled(w_.open)) return;
    const archive::VersionIndex::File* file = index_->find(selected_path().value_or(""));
    const std::size_t version = static_cast<std::size_t>(selected_version());
    job().start(
        [this, index = index_, file, version, root = root_] {
            const std::filesystem::path copy =
                archive::write_read_only_copy(root, *file, version, archive::new_viewing_folder());
            return [this, copy] {
                set_status(view::opened_copy_text(utf8_from_path(copy)));
                open_with_shell(handle(), copy);
            };
        },
        [this](const std::string& message) {
            set_status(message);
            dialogs_.show_warning(view::OPEN_FAILED_TITLE, message);
        });
    update_buttons();
}

void RestoreWindow::restore_version(bool in_place) {
    using archive::RestoreAction;
    // The version slot holds the list row; the as-of time is unused for these actions, and the
    // target is filled in below.
    archive::RestoreOrder order{in_place ? RestoreAction::version_in_place : RestoreAction::version_to_folder,
                                selected_path().value_or(""), static_cast<std::size_t>(selected_version()),
                                std::nullopt, {}};
    // In place means back into the known source folder; otherwise the user picks a folder,
    // starting at the source.
    const std::string target = in_place ? source_ : dialogs_.choose_folder(view::CHOOSE_TARGET_TITLE, source_);
    // An empty text means the picker was cancelled or no source is known, so nothing runs.
    if (target.empty()) return;
    order.target = path_from_utf8(target);
    run_restore(std::move(order));
}

void RestoreWindow::restore_folder_as_of() {
    // This restore asks for a folder to fill, with no starting folder.
    const std::string target = dialogs_.choose_folder(view::CHOOSE_EMPTY_TARGET_TITLE, {});
    if (target.empty()) return;
    try {
        // A time the clocks skip over (a change to summer time) is refused here.
        const std::int64_t t_ms = archive::parse_local_time_text(picked_time_text(w_.as_of));
        // The version slot is 0 because a folder restore picks versions by time, not by list row.
        run_restore({archive::RestoreAction::folder_as_of, selected_path().value_or(""), 0, t_ms,
                     path_from_utf8(target)});
    } catch (const ValueError& e) {
        // A time the core refuses is shown as a warning, and no job starts.
        dialogs_.show_warning(view::REFUSED_TITLE, e.what());
    }
}

void RestoreWindow::restore_deleted() {
    const std::string target = dialogs_.choose_folder(view::CHOOSE_TARGET_TITLE, source_);
    if (target.empty()) return;
    run_restore(
        {archive::RestoreAction::deleted, selected_path().value_or(""), 0, std::nullopt, path_from_utf8(target)});
}

void RestoreWindow::run_restore(archive::RestoreOrder order) {
    archive::RestoreRequest request;
    request.root = root_;
    // The stamp is taken once from the current clock, before the job starts.
    request.stamp = view::set_aside_stamp(std::chrono::system_clock::now());
    request.stop = job().stop_flag();
    // The job is captured by pointer, not `this`, so per-file counts reach the job's own report
    // and from there show_progress.
    request.on_file = [job = &job()](std::size_t done, std::size_t total) { job->report(done, total); };
    // The bar stays in marquee with zero counts until the first file is reported.
    set_status(view::restoring_text(0, 0));
    show_progress(0, 0);
    job().start(
        [this, index = index_, order = std::move(order), request = std::move(request)] {
            const archive::RestoreResult result = archive::carry_out(*index, order, request);
            return [this, result] {
                set_status(view::restore_summary_text(result));
                // The summary always goes to the status; the warning appears only when some files
                // failed.
                if (!result.failures.empty()) dialogs_.show_warning(view::FAILURES_TITLE, view::failures_text(result));
            };
        },
        [this](const std::string& message) {
            set_status(message);
            dialogs_.show_warning(view::REFUSED_TITLE, message);
        });
    update_buttons();
}

}  // namespace tamsel::win32
