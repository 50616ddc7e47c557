#pragma once

#include <QWidget>

#include <vector>

#include "app/ports.h"
#include "ui/window_groups.h"

class QScrollArea;

namespace tamsel {

// The main window: the app's Shell. It holds no logic; closing asks the app what to do.
class MainWindow : public QWidget, public Shell {
public:
    explicit MainWindow(QWidget* parent = nullptr);

    void configure_window(const std::string& title, int width, int height, int min_width, int min_height) override;
    void init_style() override;
    void build_ui(App& app) override;
    bool build_optional_dnd(App& app) override;
    void show_warning(const std::string& title, const std::string& text) override;
    bool ask_yes_no(const std::string& title, const std::string& text) override;
    void show_info(const std::string& title, const std::string& text) override;
    void open_tool_window(MenuCommand command) override;
    std::string choose_folder(const std::string& title, const std::string& start_folder) override;
    void focus_field(FieldId field) override;
    void withdraw() override;
    void minimise() override;
    void show_normal() override;
    void set_stay_on_top(bool on) override;
    void destroy() override;

    // Shows the window at start-up unless the app has already decided where it goes.
    void show_at_start();
    bool destroyed() const { return destroyed_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    App* app_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    std::vector<PathTarget> path_targets_;
    bool placed_by_app_ = false;
    bool destroyed_ = false;
};

}  // namespace tamsel
