#include "cli/run_summary.h"

#include <nlohmann/json.hpp>

namespace tamsel::cli {

std::string summary_text(const RunOutcome& outcome) {
    // What ended an incomplete run says more than the counts gathered before it.
    if (!outcome.finished && !outcome.end_line.empty()) return outcome.end_line;
    if (!outcome.stats) return outcome.finished ? "任务结束，但本次没有可汇总结果" : "任务未完成，请查看日志";
    return stats_result_text(*outcome.stats);
}

std::string summary_json(const RunOutcome& outcome) {
    nlohmann::ordered_json document;
    document["ok"] = outcome.finished;
    document["stats"] = nullptr;
    if (outcome.stats) {
        const BackupStats& s = *outcome.stats;
        document["stats"] = {{"total", s.total},   {"new", s.new_},     {"update", s.update},
                             {"skip", s.skip},     {"deleted", s.deleted}, {"errors", s.errors},
                             {"start", s.start},   {"end", s.end},      {"mode", s.mode},
                             {"compare_mode", s.compare_mode}};
    }
    if (!outcome.finished) document["end_line"] = outcome.end_line;
    // Replace rather than fail on a file name that is not valid UTF-8.
    return document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int exit_status(const RunOutcome& outcome) {
    if (!outcome.finished) return 2;
    return outcome.stats && outcome.stats->errors > 0 ? 1 : 0;
}

}  // namespace tamsel::cli
