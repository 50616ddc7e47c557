#pragma once

#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

#include <memory>

#include "app/ports.h"

namespace tamsel {

// The tray icon through Qt's system tray, on the UI thread.
class QtTray : public Tray {
public:
    bool load() override;
    void create_icon(const std::string& tooltip, TrayMenuActions actions) override;
    void set_picture(const std::vector<std::uint8_t>& rgba) override;
    void set_tooltip(const std::string& text) override;
    void balloon(const std::string& text, const std::string& title) override;
    void stop() override;
    bool balloons_replace() const override;

    // The icon once created, else null.
    QSystemTrayIcon* icon() const { return icon_.get(); }

private:
    QIcon picture_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace tamsel
