/*
 * Turns the results of the versions, history, restore and prune commands into either one JSON line
 * for scripts or Chinese text for people, and maps a restore outcome to an exit status. JSON is
 * built as nlohmann ordered_json, so keys appear in the order they are inserted. Every document
 * goes through dump, which writes it compact on a single line. Prune output reads its figures from
 * the plan on a dry run and from the result otherwise, so the JSON and text forms always report
 * the same numbers.
 */
#include "cli/archive_output.h"

#include <nlohmann/json.hpp>

#include <iostream>

#include "archive/local_day.h"
#include "archive/restore_view.h"

namespace tamsel::cli {

namespace {

using Json = nlohmann::ordered_json;

// An absent moment becomes JSON null, so "from" is null when the start is unknown and "until" is
// null for a current copy.
Json moment_json(const std::optional<archive::Moment>& moment) {
    return moment ? Json(archive::view::moment_text(*moment)) : Json(nullptr);
}

// Replace rather than fail on a file name that is not valid UTF-8.
std::string dump(const Json& document) { return document.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

std::string versions_json(const std::vector<archive::Version>& versions) {
    Json list = Json::array();
    for (const archive::Version& version : versions) {
        // mtime is multiplied by 1000 before it is passed to local_time_text, which takes the time
        // in thousandths of mtime's unit.
        list.push_back({{"path", version.location},
                        {"size", version.size},
                        {"mtime", archive::local_time_text(version.mtime * 1000)},
                        {"from", moment_json(version.from)},
                        {"until", moment_json(version.until)}});
    }
    return dump({{"ok", true}, {"versions", std::move(list)}});
}

std::string versions_text(const std::string& path, const std::vector<archive::Version>& versions) {
    // The heading gives the count, and the pre-increment numbers rows from 1: with two versions
    // the text is the heading, then "1. …" and "2. …", each ending in a newline.
    std::string text = path + " 共有 " + std::to_string(versions.size()) + " 个版本（从旧到新）：\n";
    std::size_t number = 0;
    for (const archive::view::VersionRow& row : archive::view::version_rows(versions)) {
        text += std::to_string(++number) + ". " + row.period + "｜" + row.size + "｜修改时间 " + row.modified + "｜" +
                row.kind + "｜" + row.location + "\n";
    }
    return text;
}

std::string history_json(const std::vector<archive::RunSummary>& runs) {
    Json list = Json::array();
    for (const archive::RunSummary& run : runs) {
        // A run with no recorded end gets null here; the text form shows a placeholder instead,
        // through value_or.
        list.push_back({{"start", run.start},
                        {"end", run.end ? Json(*run.end) : Json(nullptr)},
                        {"trigger", run.trigger},
                        {"result", run.result},
                        {"new", run.new_},
                        {"update", run.update},
                        {"deleted", run.deleted},
                        {"skip", run.skip},
                        {"errors", run.errors}});
    }
    return dump({{"ok", true}, {"runs", std::move(list)}});
}

std::string history_text(const std::vector<archive::RunSummary>& runs) {
    // An empty journal yields one fixed line rather than empty text, so the command still prints
    // something.
    if (runs.empty()) return "没有记录的运行\n";
    std::string text;
    for (const archive::RunSummary& run : runs) {
        text += run.start + " → " + run.end.value_or("（未结束）") + "｜" + run.trigger + "｜" + run.result + "｜新增 " +
                std::to_string(run.new_) + " 更新 " + std::to_string(run.update) + " 删除 " +
                std::to_string(run.deleted) + " 跳过 " + std::to_string(run.skip) + " 错误 " +
                std::to_string(run.errors) + "\n";
    }
    return text;
}

std::string error_json(const std::string& message) { return dump({{"ok", false}, {"error", message}}); }

// The message always goes to stderr; the JSON line goes to stdout only in JSON mode, so stdout
// carries either nothing or exactly one JSON line. The result is always 2.
int refuse(const std::string& message, bool json) {
    std::cerr << "tamsel-backup-cli：" << message << "\n";
    if (json) std::cout << error_json(message) << std::endl;
    return 2;
}

std::string restore_json(const RestoreOutcome& outcome) {
    const archive::RestoreResult& result = outcome.result;
    // Only a stop makes "ok" false; failed files leave it true and are reported through "failed"
    // and the exit status.
    Json document{{"ok", !result.stopped}};
    if (result.stopped) document["error"] = RESTORE_STOPPED_TEXT;
    document["restored"] = result.restored;
    document["bytes"] = result.bytes;
    document["failed"] = result.failures.size();
    document["undated"] = outcome.undated;
    return dump(document);
}

std::string restore_text(const RestoreOutcome& outcome) {
    std::string text = archive::view::restore_summary_text(outcome.result);
    if (outcome.undated > 0) {
        text += "\n其中 " + std::to_string(outcome.undated) + " 个文件没有记录备份时间，按一直存在处理";
    }
    return text;
}

// A stop outranks failures: stopped with 3 failures gives 2, not stopped with 3 failures gives 1,
// and no failures gives 0.
int restore_exit_status(const RestoreOutcome& outcome) {
    if (outcome.result.stopped) return 2;
    return outcome.result.failures.empty() ? 0 : 1;
}

}  // namespace tamsel::cli

namespace tamsel::cli {

namespace {

// A dry run counts the planned removals; a real run reports what the cleanup result says was
// removed.
std::size_t removed_count(const archive::CleanupReport& report, bool dry_run) {
    return dry_run ? report.plan.removals.size() : report.result.removed;
}

std::int64_t freed_bytes(const archive::CleanupReport& report, bool dry_run) {
    return dry_run ? report.plan.bytes() : report.result.freed;
}

}  // namespace

std::string prune_json(const archive::CleanupReport& report, bool dry_run) {
    Json document{{"ok", true},
                  {"removed", removed_count(report, dry_run)},
                  {"freed_bytes", freed_bytes(report, dry_run)},
                  {"kept_by_floor", report.plan.kept_by_floor}};
    if (dry_run) {
        Json paths = Json::array();
        for (const archive::Removal& removal : report.plan.removals) paths.push_back(removal.location);
        document["paths"] = std::move(paths);
    }
    return dump(document);
}

std::string prune_text(const archive::CleanupReport& report, bool dry_run) {
    const std::size_t removed = removed_count(report, dry_run);
    const std::string size = archive::view::size_text(freed_bytes(report, dry_run));
    std::string text = dry_run ? "试运行：将删除 " + std::to_string(removed) + " 个旧版本，释放 " + size
                               : "已删除 " + std::to_string(removed) + " 个旧版本，释放 " + size;
    // The date range is added only when something would be removed, so oldest_day and newest_day
    // are never asked of an empty plan.
    if (dry_run && removed > 0) text += "（归档日期 " + report.plan.oldest_day() + " 至 " + report.plan.newest_day() + "）";
    // This line is shown for dry and real runs alike whenever the version floor held back any
    // removals.
    if (report.plan.kept_by_floor > 0) {
        text += "\n按“保留最新版本数”保留了 " + std::to_string(report.plan.kept_by_floor) + " 个本可删除的版本";
    }
    if (dry_run) {
        for (const archive::Removal& removal : report.plan.removals) text += "\n  " + removal.location;
    }
    return text;
}

}  // namespace tamsel::cli
