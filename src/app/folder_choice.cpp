#include "app/app.h"

#include <filesystem>

#include "app/drop_paths.h"
#include "app/nearest_folder.h"
#include "common/path_text.h"

namespace tamsel {

namespace fs = std::filesystem;

namespace {

// The path in its normal written form: absolute, native separators, no trailing separator but at a root.
std::string written_form(const fs::path& path) {
    fs::path normal = fs::absolute(path).lexically_normal();
    if (normal.has_relative_path() && !normal.has_filename()) normal = normal.parent_path();
    normal.make_preferred();
    return utf8_from_path(normal);
}

// The first item that exists decides: a folder gives itself, a file the folder holding it.
std::optional<std::string> first_existing_dir(const std::vector<std::string>& cleaned_items) {
    for (const auto& item : cleaned_items) {
        std::error_code ec;
        const fs::path path = path_from_utf8(item);
        const fs::file_status status = fs::status(path, ec);
        if (ec || !fs::exists(status)) continue;
        if (fs::is_directory(status)) return written_form(path);
        return written_form(fs::absolute(path).lexically_normal().parent_path());
    }
    return std::nullopt;
}

// A drop without an existing item changes nothing and shows nothing.
void set_dropped_folder(App& app, const std::optional<std::string>& folder, Field<std::string>& variable,
                        const std::string& label) {
    if (!folder) return;
    variable.set(*folder);
    app.append_log(label + "：" + *folder);
}

}  // namespace

void App::choose_src() { choose_folder_for(src_var, "选择源目录"); }

void App::choose_dst() { choose_folder_for(dst_var, "选择备份根目录（将自动创建 mirror / archive / logs 三个文件夹）"); }

// The picker opens where the field points, so a small correction needs no walk from the home folder.
void App::choose_folder_for(Field<std::string>& field, const std::string& title) {
    const std::string start = nearest_existing_folder(field.get(), [](const std::string& text) {
        std::error_code ec;
        return fs::is_directory(path_from_utf8(text), ec);
    });
    const std::string chosen = shell_.choose_folder(title, start);
    if (!chosen.empty()) field.set(chosen);
}

std::optional<std::string> App::_pick_dir_from_drop(const std::string& raw_data) const {
    return first_existing_dir(_normalize_drop_paths(raw_data));
}

std::optional<std::string> App::pick_dir_from_items(const std::vector<std::string>& items) const {
    return first_existing_dir(clean_drop_items(items));
}

void App::_on_drop_path(const std::string& raw_data, Field<std::string>& variable, const std::string& label) {
    set_dropped_folder(*this, _pick_dir_from_drop(raw_data), variable, label);
}

void App::on_drop_items(const std::vector<std::string>& items, Field<std::string>& variable,
                        const std::string& label) {
    set_dropped_folder(*this, pick_dir_from_items(items), variable, label);
}

}  // namespace tamsel
