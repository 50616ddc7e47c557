/*
 * Parses the words after the program name into a CliCommand, using one table per command. Each
 * table maps option names to setters that check and store a value, names flag options, and may
 * accept one positional word. read_options walks the arguments against a table; any bad input ends
 * in a ValueError carrying the message the user will see. parse_cli_arguments first scans every
 * argument for help or version, then picks the table by the first word, falling back to a backup
 * run read from index 0. Last, it requires the options that command must have. The cleanup-rule
 * options are added to both the backup and prune tables by with_rule_options.
 */
#include "cli/cli_options.h"

#include <charconv>
#include <functional>
#include <map>

#include "common/max_jobs.h"
#include "common/value_error.h"

namespace tamsel::cli {

const char* const USAGE_TEXT =
    "用法：tamsel-backup-cli --src 目录 --dst 目录 [--mode mirror|new_only] [--compare mtime|hash]\n"
    "                        [--log-file 文件] [--quiet] [--json]\n"
    "                        [--keep-days N] [--keep-versions K] [--max-archive-size 大小] [--reserve 大小]\n"
    "                        [--jobs N]\n"
    "      tamsel-backup-cli versions --dst 备份根目录 路径 [--json]\n"
    "      tamsel-backup-cli restore --dst 备份根目录 --to 目录 [--as-of \"YYYY-MM-DD HH:MM[:SS]\"]\n"
    "                        [--path 路径] [--json]\n"
    "      tamsel-backup-cli prune --dst 备份根目录 [--keep-days N] [--keep-versions K]\n"
    "                        [--max-archive-size 大小] [--dry-run] [--allow-mass-cleanup] [--json]\n"
    "      tamsel-backup-cli history --dst 备份根目录 [--limit N] [--json]\n"
    "  --src 目录          源目录\n"
    "  --dst 目录          备份根目录\n"
    "  --mode 模式         mirror（镜像 + 回收档，默认）或 new_only（仅新增）\n"
    "  --compare 方式      mtime（修改时间+大小，默认）或 hash（哈希校验）\n"
    "  --log-file 文件     把运行日志追加写入该文件\n"
    "  --quiet             不输出日志行，只输出结果摘要\n"
    "  --json              最后一行输出 JSON 格式的结果\n"
    "  --keep-days N       归档超过 N 天的旧版本可删除（每次镜像备份完成后清理）\n"
    "  --keep-versions K   每个文件总保留最新的 K 个归档版本（默认 1）\n"
    "  --max-archive-size 大小  archive 超过此大小时从最旧的版本删起\n"
    "  --reserve 大小      备份盘至少留出的空间；不够时先清理归档\n"
    "  --jobs N            最多同时处理 N 个文件（默认按备份盘的响应快慢自动选择）\n"
    "  --dry-run           prune：只列出将删除的版本，不做改动\n"
    "  --allow-mass-cleanup  prune：确认上次大量替换或删除后仍然清理\n"
    "  --help              显示本帮助\n"
    "  --version           显示版本\n"
    "versions：列出一个文件的全部版本（从旧到新）；路径相对于源目录，用 / 分隔\n"
    "restore：把整个备份、或 --path 指定的文件或文件夹，按 --as-of 时间点（默认现在）的样子\n"
    "         恢复到 --to 目录（须不存在或为空）\n"
    "prune：按规则清理 archive 中的旧版本；大小为整数，可带 K、M、G、T（按 1024 计）\n"
    "history：列出备份根目录记录的运行（从新到旧，默认最近 20 次）\n"
    "退出码：0 完成且无错误；1 完成但有错误；2 未完成（被拒绝、中断或失败）；64 用法错误\n";

namespace {

// Value options take one argument and flags take none. When positional is empty, a bare word falls
// through to the value lookup and is rejected as an unknown option.
template <typename Options>
struct OptionTable {
    std::map<std::string, std::function<void(Options&, const std::string&)>> values;
    std::map<std::string, std::function<void(Options&)>> flags;
    std::function<void(Options&, const std::string&)> positional;  // empty: none taken
};

template <typename Options>
Options read_options(const std::vector<std::string>& args, std::size_t first, const OptionTable<Options>& table) {
    Options options;
    // The order of checks matters. Flags match only the exact word, so "--json=1" is not a flag;
    // it reaches the value lookup and fails as an unknown option.
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (const auto flag = table.flags.find(arg); flag != table.flags.end()) {
            flag->second(options);
            continue;
        }
        // Words starting with "-" never reach the positional handler, so a path such as "-x"
        // cannot be given as one.
        if (table.positional && !arg.starts_with("-")) {
            table.positional(options, arg);
            continue;
        }
        // Only the first '=' splits: "--dst=/b" gives name "--dst" and value "/b", and
        // "--path=a=b" gives value "a=b".
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto setter = table.values.find(name);
        if (setter == table.values.end()) throw ValueError("未知选项：" + arg);
        if (equals != std::string::npos) {
            setter->second(options, arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            setter->second(options, args[++i]);
        } else {
            throw ValueError(name + " 缺少取值");
        }
    }
    return options;
}

// The match is exact and case-sensitive, so "Mirror" is refused.
void require_one_of(const std::string& option, const std::string& value, const std::string& first,
                    const std::string& second) {
    if (value != first && value != second) {
        throw ValueError(option + " 的取值只能是 " + first + " 或 " + second + "，收到：" + value);
    }
}

void require(const std::string& value, const char* missing) {
    if (value.empty()) throw ValueError(missing);
}

// from_chars rejects a sign or leading space, and the end check refuses trailing text: "12x" fails
// and so does "0". With the default SIZE_MAX there is no upper bound, and the message then leaves
// the bound out.
std::size_t positive_number(const std::string& option, const std::string& text, std::size_t most = SIZE_MAX) {
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size() || number == 0 || number > most) {
        throw ValueError(option + " 需要一个" + (most == SIZE_MAX ? std::string() : "不大于 " + std::to_string(most) + " 的") +
                         "正整数，收到：" + text);
    }
    return number;
}

// At most nine digits, so stoll cannot overflow and the largest value is 999999999. Zero and
// leading zeros are allowed: "007" reads as 7.
std::int64_t whole_number(const std::string& option, const std::string& value) {
    const bool digits = !value.empty() && value.size() <= 9 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) throw ValueError(option + " 需要一个不小于 0 的整数，收到：" + value);
    return std::stoll(value);
}

// The cleanup rules, taken by a backup run and by prune alike.
template <typename Options>
OptionTable<Options> with_rule_options(OptionTable<Options> table) {
    table.values["--keep-days"] = [](Options& o, const std::string& v) {
        o.rules.keep_days = whole_number("--keep-days", v);
    };
    table.values["--keep-versions"] = [](Options& o, const std::string& v) {
        o.rules.keep_versions = whole_number("--keep-versions", v);
    };
    table.values["--max-archive-size"] = [](Options& o, const std::string& v) {
        o.rules.max_archive_bytes = archive::parse_size_text(v, "--max-archive-size");
    };
    return table;
}

const OptionTable<CliOptions>& backup_options() {
    // A function-local static, built once on the first call; the rule options are merged into it
    // by with_rule_options.
    static const OptionTable<CliOptions> table = with_rule_options(OptionTable<CliOptions>{
        {
            {"--src", [](CliOptions& o, const std::string& v) { o.src = v; }},
            {"--dst", [](CliOptions& o, const std::string& v) { o.dst = v; }},
            {"--mode",
             [](CliOptions& o, const std::string& v) {
                 require_one_of("--mode", v, "mirror", "new_only");
                 o.mode = v;
             }},
            {"--compare",
             [](CliOptions& o, const std::string& v) {
                 require_one_of("--compare", v, "mtime", "hash");
                 o.compare = v;
             }},
            {"--log-file",
             [](CliOptions& o, const std::string& v) {
                 if (v.empty()) throw ValueError("--log-file 需要一个文件路径");
                 o.log_file = v;
             }},
            {"--reserve",
             [](CliOptions& o, const std::string& v) { o.reserve_bytes = archive::parse_size_text(v, "--reserve"); }},
            {"--jobs",
             [](CliOptions& o, const std::string& v) {
                 // The result is capped at MAX_JOBS_CAP by positive_number, so the cast to int
                 // cannot narrow a larger value.
                 o.max_jobs = static_cast<int>(positive_number("--jobs", v, MAX_JOBS_CAP));
             }},
        },
        {
            {"--quiet", [](CliOptions& o) { o.quiet = true; }},
            {"--json", [](CliOptions& o) { o.json = true; }},
        },
        {},
    });
    return table;
}

const OptionTable<PruneOptions>& prune_options() {
    static const OptionTable<PruneOptions> table = with_rule_options(OptionTable<PruneOptions>{
        {{"--dst", [](PruneOptions& o, const std::string& v) { o.dst = v; }}},
        {
            {"--dry-run", [](PruneOptions& o) { o.dry_run = true; }},
            {"--allow-mass-cleanup", [](PruneOptions& o) { o.allow_mass_cleanup = true; }},
            {"--json", [](PruneOptions& o) { o.json = true; }},
        },
        {},
    });
    return table;
}

const OptionTable<VersionsOptions>& versions_options() {
    static const OptionTable<VersionsOptions> table{
        {{"--dst", [](VersionsOptions& o, const std::string& v) { o.dst = v; }}},
        {{"--json", [](VersionsOptions& o) { o.json = true; }}},
        [](VersionsOptions& o, const std::string& v) {
            // Only one positional word is accepted; a second one is refused instead of replacing
            // the first.
            if (!o.path.empty()) throw ValueError("多余的参数：" + v);
            o.path = v;
        },
    };
    return table;
}

const OptionTable<RestoreOptions>& restore_options() {
    static const OptionTable<RestoreOptions> table{
        {
            {"--dst", [](RestoreOptions& o, const std::string& v) { o.dst = v; }},
            {"--to", [](RestoreOptions& o, const std::string& v) { o.to = v; }},
            {"--as-of", [](RestoreOptions& o, const std::string& v) { o.as_of = v; }},
            {"--path",
             [](RestoreOptions& o, const std::string& v) {
                 // An empty --path is refused here, while --as-of is stored unchecked.
                 if (v.empty()) throw ValueError("--path 需要一个相对路径");
                 o.path = v;
             }},
        },
        {{"--json", [](RestoreOptions& o) { o.json = true; }}},
        {},
    };
    return table;
}


const OptionTable<HistoryOptions>& history_options() {
    static const OptionTable<HistoryOptions> table{
        {
            {"--dst", [](HistoryOptions& o, const std::string& v) { o.dst = v; }},
            {"--limit", [](HistoryOptions& o, const std::string& v) { o.limit = positive_number("--limit", v); }},
        },
        {{"--json", [](HistoryOptions& o) { o.json = true; }}},
        {},
    };
    return table;
}

}  // namespace

CliCommand parse_cli_arguments(const std::vector<std::string>& args) {
    CliCommand command;
    for (const std::string& arg : args) {
        // Help and version win wherever they appear, even after a bad option or as the value of
        // another option, since the scan runs over the raw words before any parsing.
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            command.action = arg == "--version" ? CliAction::version : CliAction::help;
            return command;
        }
    }
    // With no arguments the word is empty and the backup branch runs, which then fails with the
    // missing --src message.
    const std::string word = args.empty() ? std::string() : args.front();
    if (word == "versions") {
        command.action = CliAction::versions;
        command.versions = read_options(args, 1, versions_options());
        require(command.versions.dst, "缺少 --dst");
        require(command.versions.path, "缺少要查看的文件路径");
    } else if (word == "restore") {
        command.action = CliAction::restore;
        command.restore = read_options(args, 1, restore_options());
        require(command.restore.dst, "缺少 --dst");
        require(command.restore.to, "缺少 --to");
    } else if (word == "prune") {
        command.action = CliAction::prune;
        command.prune = read_options(args, 1, prune_options());
        require(command.prune.dst, "缺少 --dst");
    } else if (word == "history") {
        command.action = CliAction::history;
        command.history = read_options(args, 1, history_options());
        require(command.history.dst, "缺少 --dst");
    } else {
        // A backup run parses from index 0. An unknown first word, such as a misspelt command,
        // therefore fails as an unknown option, because this table takes no positional word.
        command.options = read_options(args, 0, backup_options());
        require(command.options.src, "缺少 --src");
        require(command.options.dst, "缺少 --dst");
    }
    return command;
}

}  // namespace tamsel::cli
