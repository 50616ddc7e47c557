#pragma once

class QWidget;

namespace tamsel {

class App;

// 工具 → 运行记录…: the last runs of the local history, newest first; choosing one shows its log
// lines. One window, raised when asked for again.
void open_run_history_window(QWidget* parent, App& app);

}  // namespace tamsel
