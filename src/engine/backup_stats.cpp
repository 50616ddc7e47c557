/*
 * Builds the one-line result text: a head naming the error count only when it is nonzero, then the
 * new, update, deleted and skip counts.
 */
#include "engine/backup_stats.h"

namespace tamsel {

std::string stats_result_text(const BackupStats& stats) {
    const std::string head =
        stats.errors == 0 ? "备份完成" : "备份完成，但有 " + std::to_string(stats.errors) + " 个错误";
    return head + "｜新建 " + std::to_string(stats.new_) + "｜更新 " + std::to_string(stats.update) + "｜删除 " +
           std::to_string(stats.deleted) + "｜跳过 " + std::to_string(stats.skip);
}

}  // namespace tamsel
