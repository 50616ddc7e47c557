/*
 * Gathers formatted records into one text batch for the current month's file and appends that
 * batch to the file in the journal folder under the backup root. add sends the batch out when the
 * month changes or a second has passed; flush creates the folder, appends and clears. After the
 * first failure nothing more is written, and take_failure hands its message out once.
 */
#include "engine/journal_writer.h"

#include <fstream>
#include <system_error>
#include <utility>

#include "engine/platform_files.h"

namespace fs = std::filesystem;

namespace tamsel::journal {

JournalWriter::JournalWriter(fs::path backup_root) : folder_(std::move(backup_root) / FOLDER) {}

void JournalWriter::add(const Record& record) {
    if (failed_) return;
    const std::string month_file = journal_file_name(record.local);
    // A run that crosses into a new month goes on in that month's file.
    if (!batch_.empty() && month_file != month_file_) flush();
    month_file_ = month_file;
    batch_ += format_record(record);
    batch_ += '\n';
    if (Clock::now() - last_flush_ >= std::chrono::seconds(1)) flush();
}

void JournalWriter::flush() {
    // The clock restarts even when nothing is written, so an empty flush still delays the next
    // timed one.
    last_flush_ = Clock::now();
    if (failed_ || batch_.empty()) return;
    try {
        std::error_code ec;
        if (fs::create_directories(folder_, ec)) platform::mark_hidden(folder_);
        if (ec) throw fs::filesystem_error("cannot create the journal folder", folder_, ec);
        std::ofstream out(folder_ / month_file_, std::ios::binary | std::ios::app);
        out.write(batch_.data(), static_cast<std::streamsize>(batch_.size()));
        out.close();
        if (!out) throw fs::filesystem_error("cannot write the journal", folder_ / month_file_,
                                             std::make_error_code(std::errc::io_error));
    } catch (const std::exception& e) {
        failed_ = true;
        failure_ = e.what();
    }
    // The batch is cleared after a failure as well, so its records are dropped, not retried.
    batch_.clear();
}

std::optional<std::string> JournalWriter::take_failure() { return std::exchange(failure_, std::nullopt); }

}  // namespace tamsel::journal
