#include "cli/cli_options.h"

#include <functional>
#include <map>

#include "common/value_error.h"

namespace tamsel::cli {

const char* const USAGE_TEXT =
    "用法：tamsel-backup-cli --src 目录 --dst 目录 [--mode mirror|new_only] [--compare mtime|hash]\n"
    "                        [--log-file 文件] [--quiet] [--json]\n"
    "  --src 目录          源目录\n"
    "  --dst 目录          备份根目录\n"
    "  --mode 模式         mirror（镜像 + 回收档，默认）或 new_only（仅新增）\n"
    "  --compare 方式      mtime（修改时间+大小，默认）或 hash（哈希校验）\n"
    "  --log-file 文件     把运行日志追加写入该文件\n"
    "  --quiet             不输出日志行，只输出结果摘要\n"
    "  --json              最后一行输出 JSON 格式的结果\n"
    "  --help              显示本帮助\n"
    "  --version           显示版本\n"
    "退出码：0 完成且无错误；1 完成但有错误；2 未完成（被拒绝、中断或失败）；64 用法错误\n";

namespace {

using ValueSetter = std::function<void(CliOptions&, const std::string&)>;

void require_one_of(const std::string& option, const std::string& value, const std::string& first,
                    const std::string& second) {
    if (value != first && value != second) {
        throw ValueError(option + " 的取值只能是 " + first + " 或 " + second + "，收到：" + value);
    }
}

const std::map<std::string, ValueSetter>& value_options() {
    static const std::map<std::string, ValueSetter> options = {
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
    };
    return options;
}

}  // namespace

CliCommand parse_cli_arguments(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") return CliCommand{CliAction::help, {}};
        if (arg == "--version") return CliCommand{CliAction::version, {}};
    }
    CliCommand command;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--quiet") {
            command.options.quiet = true;
            continue;
        }
        if (arg == "--json") {
            command.options.json = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto setter = value_options().find(name);
        if (setter == value_options().end()) throw ValueError("未知选项：" + arg);
        if (equals != std::string::npos) {
            setter->second(command.options, arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            setter->second(command.options, args[++i]);
        } else {
            throw ValueError(name + " 缺少取值");
        }
    }
    if (command.options.src.empty()) throw ValueError("缺少 --src");
    if (command.options.dst.empty()) throw ValueError("缺少 --dst");
    return command;
}

}  // namespace tamsel::cli
