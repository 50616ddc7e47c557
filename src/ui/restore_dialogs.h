#pragma once

#include <filesystem>
#include <string>

class QWidget;

namespace tamsel {

// What the versions-and-restore window asks of the desktop beyond its own widgets; tests
// script it, since a modal dialog would stop them.
class RestoreDialogs {
public:
    virtual ~RestoreDialogs() = default;
    // The chosen folder, or "" when the user cancels.
    virtual std::string choose_folder(const std::string& title, const std::string& start_folder) = 0;
    virtual void show_warning(const std::string& title, const std::string& text) = 0;
    // Opens a file with the program the desktop gives its type.
    virtual void open_file(const std::filesystem::path& path) = 0;
};

// The Qt dialogs, owned by `parent`.
class QtRestoreDialogs : public RestoreDialogs {
public:
    explicit QtRestoreDialogs(QWidget* parent) : parent_(parent) {}
    std::string choose_folder(const std::string& title, const std::string& start_folder) override;
    void show_warning(const std::string& title, const std::string& text) override;
    void open_file(const std::filesystem::path& path) override;

private:
    QWidget* parent_;
};

}  // namespace tamsel
