#include "engine/journal_format.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "common/overloaded.h"
#include "common/path_text.h"

namespace fs = std::filesystem;

namespace tamsel::journal {

namespace {

using Json = nlohmann::ordered_json;

Json body_json(const Body& body) {
    return std::visit(
        Overloaded{
            [](const RunStart& run) {
                return Json{{"type", "run"},        {"trigger", run.trigger}, {"mode", run.mode},
                            {"compare", run.compare}, {"source", run.source}};
            },
            [](const FileChange& file) {
                Json json{{"type", "file"}, {"op", file.op}, {"path", file.path}};
                json["archive"] = file.archive ? Json(*file.archive) : Json(nullptr);
                json["size"] = file.size;
                json["mtime"] = file.mtime;
                return json;
            },
            [](const LogLine& log) { return Json{{"type", "log"}, {"text", log.text}}; },
            [](const RunEnd& end) {
                return Json{{"type", "end"},          {"result", end.result}, {"total", end.total},
                            {"new", end.new_},         {"update", end.update}, {"skip", end.skip},
                            {"deleted", end.deleted}, {"errors", end.errors}};
            },
        },
        body);
}

// A member that is missing or of another kind makes nlohmann throw its type_error; a
// fraction or a number past the 64-bit range (whose conversion would be undefined) throws
// NotAWholeNumber. The caller takes either as a damaged line.
struct NotAWholeNumber {};

std::int64_t number(const Json& json, const char* key) {
    const Json& value = json.at(key);
    if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX)) {
        throw NotAWholeNumber{};
    }
    return value.get<std::int64_t>();
}

std::string text(const Json& json, const char* key) { return json.at(key).get<std::string>(); }

std::optional<Body> parse_body(const Json& json, const std::string& type) {
    if (type == "run") return RunStart{text(json, "trigger"), text(json, "mode"), text(json, "compare"), text(json, "source")};
    if (type == "file") {
        const Json& archive = json.at("archive");
        std::optional<std::string> archive_path;
        if (!archive.is_null()) archive_path = archive.get<std::string>();
        return FileChange{text(json, "op"), text(json, "path"), archive_path, number(json, "size"), number(json, "mtime")};
    }
    if (type == "log") return LogLine{text(json, "text")};
    if (type == "end") {
        return RunEnd{text(json, "result"), number(json, "total"),   number(json, "new"),   number(json, "update"),
                      number(json, "skip"),  number(json, "deleted"), number(json, "errors")};
    }
    return std::nullopt;
}

}  // namespace

std::string format_record(const Record& record) {
    Json json{{"v", VERSION}};
    const Json body = body_json(record.body);
    json["type"] = body.at("type");
    json["t"] = record.t_ms;
    json["local"] = record.local;
    json["run"] = record.run;
    for (const auto& [key, value] : body.items()) {
        if (key != "type") json[key] = value;
    }
    // A name that is not valid UTF-8 is written with replacement characters rather than lost.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Record> parse_record(std::string_view line) {
    if (line.size() > LONGEST_LINE) return std::nullopt;
    const Json json = Json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    try {
        if (number(json, "v") != VERSION) return std::nullopt;
        std::optional<Body> body = parse_body(json, text(json, "type"));
        if (!body) return std::nullopt;
        return Record{number(json, "t"), text(json, "local"), text(json, "run"), std::move(*body)};
    } catch (const Json::exception&) {
        return std::nullopt;
    } catch (const NotAWholeNumber&) {
        return std::nullopt;
    }
}

std::string journal_file_name(std::string_view local) { return std::string(local.substr(0, 7)) + ".jsonl"; }

void LineSplitter::feed(std::string_view piece) {
    while (!piece.empty()) {
        const std::size_t end = piece.find('\n');
        const std::string_view part = piece.substr(0, end);
        if (!too_long_) {
            if (line_.size() + part.size() > LONGEST_LINE) {
                too_long_ = true;
                line_.clear();
            } else {
                line_.append(part);
            }
        }
        if (end == std::string_view::npos) return;
        end_line();
        piece.remove_prefix(end + 1);
    }
}

void LineSplitter::finish() { end_line(); }

void LineSplitter::end_line() {
    if (!too_long_) on_line_(line_);
    line_.clear();
    too_long_ = false;
}

namespace {

void read_file_records(const fs::path& file, const std::function<void(Record&&)>& visit) {
    std::ifstream in(file, std::ios::binary);
    LineSplitter lines([&](std::string_view line) {
        if (std::optional<Record> record = parse_record(line)) visit(std::move(*record));
    });
    // Read in blocks: a character at a time costs a stream call per byte of a long journal.
    std::string block(std::size_t{1} << 16, '\0');
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        lines.feed(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
    }
    lines.finish();
}

// "YYYY-MM.jsonl"
bool is_month_file_name(const std::string& name) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return name.size() == 13 && name.ends_with(".jsonl") && name[4] == '-' &&
           std::all_of(name.begin(), name.begin() + 4, digit) && digit(name[5]) && digit(name[6]);
}

}  // namespace

void for_each_record(const fs::path& backup_root, const std::function<void(Record&&)>& visit) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(backup_root / FOLDER, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && is_month_file_name(utf8_from_path(it->path().filename()))) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) read_file_records(file, visit);
}

std::vector<Record> read_journal(const fs::path& backup_root) {
    std::vector<Record> records;
    for_each_record(backup_root, [&](Record&& record) { records.push_back(std::move(record)); });
    return records;
}

}  // namespace tamsel::journal
