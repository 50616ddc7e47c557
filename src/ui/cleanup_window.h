#pragma once

class QWidget;

namespace tamsel {

class App;

// 工具 → 归档清理…: the rules and the reserve, what they would remove, and "立即清理". The window
// only draws; the app answers every action.
void open_cleanup_window(QWidget* parent, App& app);

}  // namespace tamsel
