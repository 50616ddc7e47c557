// What the "版本与恢复" window runs in the background: reading the backup, restoring, and
// copying a version to open.
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <chrono>

#include "archive/local_day.h"
#include "archive/read_only_copy.h"
#include "archive/restore_view.h"
#include "archive/root_reader.h"
#include "common/path_text.h"
#include "common/value_error.h"
#include "app/background_job.h"
#include "ui/qt_text.h"
#include "ui/restore_window.h"

namespace tamsel {

namespace view = archive::view;

// Drops the old index before redrawing the tree, so entries from the previous read are not shown
// while this one runs. With no root set, the status line says so and no job starts.
void RestoreWindow::read_root() {
    index_.reset();
    fill_tree();
    if (root_.empty()) {
        set_status(view::NO_ROOT_TEXT);
        return;
    }
    set_status(view::INDEXING_TEXT);
    show_progress(0, 0);
    // The worker captures its own copy of the path rather than reading the member from the job's
    // closure.
    const std::filesystem::path root = root_;
    job_->start(
        [this, root] {
            // The stop flag is passed into indexing so that 停止 can end a long read. The closure it
            // returns is what installs the result once the job finishes.
            auto index =
                std::make_shared<const archive::VersionIndex>(archive::index_backup_root(root, job_->stop_flag()));
            return [this, index] {
                // index_ is set only here, at the end, so during the read the window holds no
                // index at all.
                index_ = index;
                fill_tree();
                set_status(view::indexed_text(*index));
            };
        },
        [this](const std::string& message) { set_status(message); });
    update_buttons();
}

// A double-click in the version list calls this as well. The open button's enabled state is
// therefore the gate before index_ and the selection are used.
void RestoreWindow::open_selected_version() {
    if (!w_.open->isEnabled()) return;
    const archive::VersionIndex::File* file = index_->find(selected_path());
    const std::size_t version = static_cast<std::size_t>(selected_version());
    const std::filesystem::path root = root_;
    job_->start(
        [this, index = index_, file, version, root] {
            const std::filesystem::path copy =
                archive::write_read_only_copy(root, *file, version, archive::new_viewing_folder());
            return [this, copy] {
                set_status(view::opened_copy_text(utf8_from_path(copy)));
                dialogs_->open_file(copy);
            };
        },
        [this](const std::string& message) {
            set_status(message);
            dialogs_->show_warning(view::OPEN_FAILED_TITLE, message);
        });
    update_buttons();
}

void RestoreWindow::restore_version(bool in_place) {
    using archive::RestoreAction;
    // The order is built before the target is known, and its target is filled in below. An empty
    // string, from a cancelled folder choice or an empty source_ for in-place, ends the call
    // without a job.
    archive::RestoreOrder order{in_place ? RestoreAction::version_in_place : RestoreAction::version_to_folder,
                                selected_path(), static_cast<std::size_t>(selected_version()), std::nullopt, {}};
    const std::string target = in_place ? source_ : dialogs_->choose_folder(view::CHOOSE_TARGET_TITLE, source_);
    if (target.empty()) return;
    order.target = path_from_utf8(target);
    run_restore(std::move(order));
}

void RestoreWindow::restore_folder_as_of() {
    const std::string target = dialogs_->choose_folder(view::CHOOSE_EMPTY_TARGET_TITLE, {});
    if (target.empty()) return;
    try {
        // A time the clocks skip over (a change to summer time) is refused here.
        const std::int64_t t_ms =
            archive::parse_local_time_text(w_.as_of->dateTime().toString(qt_text(view::AS_OF_FORMAT)).toStdString());
        run_restore({archive::RestoreAction::folder_as_of, selected_path(), 0, t_ms, path_from_utf8(target)});
    } catch (const ValueError& e) {
        dialogs_->show_warning(view::REFUSED_TITLE, e.what());
    }
}

void RestoreWindow::restore_deleted() {
    const std::string target = dialogs_->choose_folder(view::CHOOSE_TARGET_TITLE, source_);
    if (target.empty()) return;
    run_restore({archive::RestoreAction::deleted, selected_path(), 0, std::nullopt, path_from_utf8(target)});
}

void RestoreWindow::run_restore(archive::RestoreOrder order) {
    archive::RestoreRequest request;
    request.root = root_;
    // The stamp is taken from the clock once, when the restore starts.
    request.stamp = view::set_aside_stamp(std::chrono::system_clock::now());
    request.stop = job_->stop_flag();
    // Each per-file count from the restore is forwarded to the job's report.
    request.on_file = [this](std::size_t done, std::size_t total) { job_->report(done, total); };
    set_status(view::restoring_text(0, 0));
    show_progress(0, 0);
    job_->start(
        [this, index = index_, order = std::move(order), request = std::move(request)] {
            const archive::RestoreResult result = archive::carry_out(*index, order, request);
            return [this, result] {
                set_status(view::restore_summary_text(result));
                // A non-empty failure list adds a warning on top of the summary in the status
                // line.
                if (!result.failures.empty()) dialogs_->show_warning(view::FAILURES_TITLE, view::failures_text(result));
            };
        },
        [this](const std::string& message) {
            set_status(message);
            dialogs_->show_warning(view::REFUSED_TITLE, message);
        });
    update_buttons();
}

}  // namespace tamsel
