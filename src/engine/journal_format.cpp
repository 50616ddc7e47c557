/*
 * Writes and reads the lines of the run journal. format_record turns a Record into one compact
 * JSON line, with the shared members v, type, t, local and run first and then the body's own
 * members. parse_record goes the other way through a SAX handler that keeps only the top-level
 * members it knows, and a missing or mistyped member makes the line count as damaged. LineSplitter
 * cuts streamed bytes into lines and drops over-long ones; read_file_records feeds it a file in 64
 * KiB blocks; for_each_record walks the month files in name order.
 */
#include "engine/journal_format.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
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
                // The archive member is always written, as null when unset, because the reader's
                // text_or_null throws DamagedLine when the member is absent.
                json["archive"] = file.archive ? Json(*file.archive) : Json(nullptr);
                json["size"] = file.size;
                json["mtime"] = file.mtime;
                return json;
            },
            [](const LogLine& log) { return Json{{"type", "log"}, {"text", log.text}}; },
            [](const CleanupHold& hold) { return Json{{"type", "hold"}, {"percent", hold.percent}}; },
            [](const CleanupRelease&) { return Json{{"type", "release"}}; },
            [](const RunEnd& end) {
                return Json{{"type", "end"},          {"result", end.result}, {"total", end.total},
                            {"new", end.new_},         {"update", end.update}, {"skip", end.skip},
                            {"deleted", end.deleted}, {"errors", end.errors}};
            },
        },
        body);
}

// The members of one record's object as the parser meets them, without building a document:
// a journal is read line by line at every index of a backup root, and a document per line
// took twice as long. Members it does not know are passed over.
class RecordMembers final : public nlohmann::json_sax<Json> {
public:
    // `absent` is what a member the line lacked reads as; `unusable` marks booleans, floats,
    // binary values, nested objects or arrays and out-of-range numbers, so any typed read of them
    // fails.
    enum class Kind { absent, null, number, text, unusable };
    struct Value {
        Kind kind = Kind::absent;
        std::int64_t number = 0;
        std::string text;
    };

    bool is_object() const { return is_object_; }
    // A key outside KEYS maps to slot UNKNOWN, which set never writes, so it always reads as
    // absent.
    const Value& operator[](std::string_view key) const { return values_[index_of(key)]; }

    bool null() override { return set(Value{Kind::null, 0, {}}); }
    bool boolean(bool) override { return set(Value{Kind::unusable, 0, {}}); }
    bool number_integer(number_integer_t number) override { return set(Value{Kind::number, number, {}}); }
    // Past the 64-bit range a number is damage: converting it would be undefined.
    bool number_unsigned(number_unsigned_t number) override {
        // For example, INT64_MAX + 1 (9223372036854775808) arrives here and is marked unusable;
        // negative numbers come through number_integer instead.
        if (number > static_cast<number_unsigned_t>(INT64_MAX)) return set(Value{Kind::unusable, 0, {}});
        return set(Value{Kind::number, static_cast<std::int64_t>(number), {}});
    }
    bool number_float(number_float_t, const string_t&) override { return set(Value{Kind::unusable, 0, {}}); }
    bool string(string_t& text) override { return set(Value{Kind::text, 0, std::move(text)}); }
    bool binary(binary_t&) override { return set(Value{Kind::unusable, 0, {}}); }
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    // Only keys of the record's own object choose a slot; keys inside nested values leave key_
    // alone, and a key that appears twice keeps its later value.
    bool key(string_t& name) override {
        if (depth_ == 1) key_ = index_of(name);
        return true;
    }
    // Returning false makes sax_parse stop and return false instead of throwing, so parse_record
    // gives nothing for malformed JSON.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // A name's index here is its slot in values_; every other name shares the extra slot UNKNOWN
    // (23).
    static constexpr std::array<std::string_view, 23> KEYS = {
        "v",       "type",  "t",    "local",   "run",  "trigger", "mode",   "compare", "source",  "op",     "path",
        "archive", "size", "mtime", "text",    "result", "total", "new",    "update",  "skip",    "deleted", "errors",
        "percent"};
    static constexpr std::size_t UNKNOWN = KEYS.size();

    // std::find gives the end for a name that is not listed, and that end's index is KEYS.size(),
    // which is UNKNOWN.
    static std::size_t index_of(std::string_view name) {
        return static_cast<std::size_t>(std::find(KEYS.begin(), KEYS.end(), name) - KEYS.begin());
    }
    bool set(Value value) {
        if (depth_ == 1 && key_ != UNKNOWN) values_[key_] = std::move(value);
        return true;
    }
    // A record is one object; an object or array inside it is no member it can use.
    bool open(bool object) {
        // A top-level array ends the parse with failure; a top-level scalar never opens anything,
        // so is_object_ stays false and parse_record rejects it.
        if (depth_ == 0) {
            if (!object) return false;
            is_object_ = true;
        } else {
            set(Value{Kind::unusable, 0, {}});
        }
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::array<Value, UNKNOWN + 1> values_{};
    std::size_t depth_ = 0;
    std::size_t key_ = UNKNOWN;
    bool is_object_ = false;
};

// A member that is missing or of another kind throws; the caller takes that as a damaged line.
struct DamagedLine {};

// For example, {"v":"1"} stores a text, so reading "v" as a number throws and the line is skipped.
std::int64_t number(const RecordMembers& members, std::string_view key) {
    const RecordMembers::Value& value = members[key];
    if (value.kind != RecordMembers::Kind::number) throw DamagedLine{};
    return value.number;
}

std::string text(const RecordMembers& members, std::string_view key) {
    const RecordMembers::Value& value = members[key];
    if (value.kind != RecordMembers::Kind::text) throw DamagedLine{};
    return value.text;
}

// Null gives nothing; an absent member or one of any other kind falls through to text() and
// throws.
std::optional<std::string> text_or_null(const RecordMembers& members, std::string_view key) {
    if (members[key].kind == RecordMembers::Kind::null) return std::nullopt;
    return text(members, key);
}

// An unknown type returns nothing, while a known type whose members are missing or mistyped throws
// DamagedLine.
std::optional<Body> parse_body(const RecordMembers& m, const std::string& type) {
    if (type == "run") return RunStart{text(m, "trigger"), text(m, "mode"), text(m, "compare"), text(m, "source")};
    if (type == "file") {
        return FileChange{text(m, "op"), text(m, "path"), text_or_null(m, "archive"), number(m, "size"), number(m, "mtime")};
    }
    if (type == "log") return LogLine{text(m, "text")};
    if (type == "hold") return CleanupHold{number(m, "percent")};
    if (type == "release") return CleanupRelease{};
    if (type == "end") {
        return RunEnd{text(m, "result"), number(m, "total"),   number(m, "new"),   number(m, "update"),
                      number(m, "skip"),  number(m, "deleted"), number(m, "errors")};
    }
    return std::nullopt;
}

}  // namespace

std::string format_record(const Record& record) {
    // ordered_json keeps insertion order, so every line begins with v, type, t, local and run, and
    // the body's members follow in the order body_json built them.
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
    // This check matches LineSplitter's limit, so callers that pass lines in directly are bounded
    // the same way.
    if (line.size() > LONGEST_LINE) return std::nullopt;
    RecordMembers members;
    if (!Json::sax_parse(line, &members) || !members.is_object()) return std::nullopt;
    try {
        // A line of another version is skipped quietly, not counted as damaged by throwing.
        if (number(members, "v") != VERSION) return std::nullopt;
        std::optional<Body> body = parse_body(members, text(members, "type"));
        if (!body) return std::nullopt;
        return Record{number(members, "t"), text(members, "local"), text(members, "run"), std::move(*body)};
    } catch (const DamagedLine&) {
        return std::nullopt;
    }
}

// The first seven characters of `local` are its year, dash and month; a shorter string is taken
// whole.
std::string journal_file_name(std::string_view local) { return std::string(local.substr(0, 7)) + ".jsonl"; }

// A piece may hold several lines or part of one. Text before each '\n' joins the pending line;
// once the line would pass LONGEST_LINE, it is cleared and the rest of it is dropped up to the
// next break. A line of exactly LONGEST_LINE bytes is kept.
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
        // With no break left, the partial line waits for the next piece.
        if (end == std::string_view::npos) return;
        end_line();
        piece.remove_prefix(end + 1);
    }
}

// A trailing '\n' leaves an empty pending line, which is still handed over; parse_record finds
// nothing in it.
void LineSplitter::finish() { end_line(); }

void LineSplitter::end_line() {
    if (!too_long_) on_line_(line_);
    line_.clear();
    // The flag is reset so that the line after an over-long one is read normally.
    too_long_ = false;
}

namespace {

void read_file_records(const fs::path& file, const std::function<void(Record&&)>& visit) {
    // A file that cannot be opened fails its first read, so only finish's empty line reaches the
    // parser, and it yields nothing.
    std::ifstream in(file, std::ios::binary);
    LineSplitter lines([&](std::string_view line) {
        if (std::optional<Record> record = parse_record(line)) visit(std::move(*record));
    });
    // Read in blocks: a character at a time costs a stream call per byte of a long journal.
    std::string block(std::size_t{1} << 16, '\0');
    // The last read comes up short and fails, but gcount still counts its bytes, so the final
    // partial block is fed too.
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        lines.feed(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
    }
    lines.finish();
}

// "YYYY-MM.jsonl"
bool is_month_file_name(const std::string& name) {
    // Only the shape is checked, not the month's range: "0000-99.jsonl" passes.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return name.size() == 13 && name.ends_with(".jsonl") && name[4] == '-' &&
           std::all_of(name.begin(), name.begin() + 4, digit) && digit(name[5]) && digit(name[6]);
}

}  // namespace

void for_each_record(const fs::path& backup_root, const std::function<void(Record&&)>& visit) {
    std::vector<fs::path> files;
    std::error_code ec;
    // An error opening or advancing the listing ends it; a root without the journal folder yields
    // no files, and files found before an error are still read.
    for (fs::directory_iterator it(backup_root / FOLDER, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && is_month_file_name(utf8_from_path(it->path().filename()))) {
            files.push_back(it->path());
        }
    }
    // Fixed-width "YYYY-MM" names in one folder sort in time order, so records come oldest month
    // first.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) read_file_records(file, visit);
}

std::vector<Record> read_journal(const fs::path& backup_root) {
    std::vector<Record> records;
    for_each_record(backup_root, [&](Record&& record) { records.push_back(std::move(record)); });
    return records;
}

}  // namespace tamsel::journal
