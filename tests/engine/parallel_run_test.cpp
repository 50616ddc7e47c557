#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "common/path_text.h"
#include "engine/backup_stats.h"
#include "worker_fixture.h"

using namespace tamsel;
using namespace tamsel::testing;

namespace {

using Tree = std::map<std::string, std::string>;

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// An event as a line of text, with the backup root's path made neutral.
std::string described(const EventPayload& payload, const std::string& root) {
    std::string line = std::visit(
        [](const auto& event) -> std::string {
            using Event = std::decay_t<decltype(event)>;
            if constexpr (std::is_same_v<Event, event::Log> || std::is_same_v<Event, event::Phase>) {
                return event.text;
            } else if constexpr (std::is_same_v<Event, event::Progress>) {
                return std::to_string(event.current) + "/" + std::to_string(event.total) + " " + event.rel_path;
            } else if constexpr (std::is_same_v<Event, event::Stats>) {
                const BackupStats& s = event.stats;
                return stats_result_text(s) + " " + s.start + " " + s.end;
            } else if constexpr (std::is_same_v<Event, event::FileBytes>) {
                return event.rel_path;
            } else {
                return (event.ok ? "ok " : "not ok ") + event.end_line;
            }
        },
        payload);
    replace_all(line, root, "<root>");
    return std::string(event_kind(payload)) + ": " + line;
}

// A file of the backup root with its path, the runs' own names and the pool's line taken out.
std::string neutral(const std::string& content, const std::string& root) {
    static const std::regex run_name("\"run\":\"[^\"]*\"");
    std::istringstream lines(content);
    std::string result;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("同时处理的文件数：") != std::string::npos) continue;
        replace_all(line, root, "<root>");
        result += std::regex_replace(line, run_name, "\"run\":\"<run>\"") + "\n";
    }
    return result;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> keys(const Tree& tree) {
    std::vector<std::string> result;
    for (const auto& entry : tree) result.push_back(entry.first);
    return result;
}

// The first line where two lists part, in words; empty when they are equal.
std::string first_difference(const std::vector<std::string>& got, const std::vector<std::string>& wanted) {
    for (std::size_t at = 0; at < std::max(got.size(), wanted.size()); ++at) {
        const std::string a = at < got.size() ? got[at] : "<none>";
        const std::string b = at < wanted.size() ? wanted[at] : "<none>";
        if (a != b) return "line " + std::to_string(at) + ": got \"" + a + "\", one after another gives \"" + b + "\"";
    }
    return "";
}

// What a history of runs left: every event of every run, and the backup root's files
// (the journal among them) with its path made neutral.
struct Outcome {
    std::vector<std::string> events;
    Tree root;
};

class ParallelRunTest : public WorkerTest {
protected:
    // Changes the source the same way before each run of `history`.
    void change_source(int run_number) {
        Tree files;
        if (run_number == 0) {
            for (int folder = 0; folder < 6; ++folder) {
                for (int file = 0; file < 120; ++file) {
                    files["f" + std::to_string(folder) + "/n" + std::to_string(file) + ".txt"] =
                        "v0 " + std::to_string(folder * 1000 + file);
                }
            }
            // Names the backup root can't hold: a case clash and a name Windows refuses.
            files["Clash.txt"] = "upper";
            files["clash.txt"] = "lower";
            files["f1/a:b.txt"] = "colon";
            write_source(files, run_number);
            return;
        }
        for (int file = 0; file < 120; file += 3) {
            const std::string folder = "f" + std::to_string(file % 6);
            const std::string name = folder + "/n" + std::to_string(file) + ".txt";
            if (file % 2 == 0) {
                files[name] = "changed in run " + std::to_string(run_number);
            } else {
                std::filesystem::remove(src_ / name);
            }
            files[folder + "/new" + std::to_string(run_number) + "_" + std::to_string(file) + ".txt"] = "new";
        }
        write_source(files, run_number);
    }

    // The same times in both histories, so the journals' records match.
    void write_source(const Tree& files, int run_number) {
        make_tree(src_, files);
        for (const auto& [rel, content] : files) set_mtime(src_ / rel, 1'600'000'000 + 100 * run_number);
    }

    Outcome history(const std::filesystem::path& root, int max_jobs) {
        dst_ = root;
        max_jobs_ = max_jobs;
        Outcome outcome;
        const std::string root_text = utf8_from_path(root);
        for (int run_number = 0; run_number < 3; ++run_number) {
            change_source(run_number);
            for (const WorkerEvent& event : run().events) {
                const std::string line = described(event.payload, root_text);
                // The one line that names how many files were worked on at once.
                if (line.starts_with("log: 同时处理的文件数：")) continue;
                outcome.events.push_back(line);
            }
        }
        for (const auto& [rel, content] : read_tree(root)) outcome.root[rel] = neutral(content, root_text);
        return outcome;
    }
};

}  // namespace

#ifndef _WIN32  // the source itself must keep case-only twins and ":"
// The pool only overlaps the work on the backup root: what the runs tell and leave is that
// of one file after another, over new, unchanged, changed, deleted and refused files alike,
// and more files than the pool ever holds at once.
TEST_F(ParallelRunTest, APoolTellsAndLeavesExactlyWhatOneFileAfterAnotherDoes) {
    traits_ = TargetTraits{false, true, true, false};
    answer_time_ = std::chrono::milliseconds(1);
    const Outcome alone = history(tmp_ / "alone", 1);
    std::filesystem::remove_all(src_);
    const Outcome pooled = history(tmp_ / "pooled", 8);
    EXPECT_EQ(first_difference(pooled.events, alone.events), "");
    EXPECT_EQ(first_difference(keys(pooled.root), keys(alone.root)), "");
    for (const auto& [rel, content] : alone.root) {
        if (!pooled.root.contains(rel)) continue;
        EXPECT_EQ(first_difference(lines_of(pooled.root.at(rel)), lines_of(content)), "") << rel;
    }
    // The history did what it is meant to show.
    EXPECT_NE(std::count(alone.events.begin(), alone.events.end(), "log: ✏️ 更新：" + shown("f0/n0.txt")), 0);
    EXPECT_NE(alone.events.end(), std::find_if(alone.events.begin(), alone.events.end(), [](const std::string& line) {
                  return line.starts_with("log: 🗑️ 删除并归档：");
              }));
    EXPECT_NE(alone.events.end(), std::find_if(alone.events.begin(), alone.events.end(), [](const std::string& line) {
                  return line.starts_with("log: ⚠️ 出错：clash.txt");
              }));
}
#endif

// The line names the size chosen: many files at once for a slow backup root, a cap when set.
TEST_F(WorkerTest, TheRunNamesHowManyFilesItWorksOnAtOnce) {
    make_tree(src_, {{"a.txt", "alpha"}});
    answer_time_ = std::chrono::microseconds(1500);
    max_jobs_ = 4;
    const RunRecord record = run();
    const std::vector<std::string> logs = record.texts("log");
    EXPECT_NE(std::find(logs.begin(), logs.end(), "同时处理的文件数：4（备份盘每次访问约 1.50 毫秒）"), logs.end());
}
