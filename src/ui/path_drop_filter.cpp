/*
 * Lets the path entries take drag and drop. install_path_drop switches drops on for one entry and
 * gives it a filter owned by that entry. The filter accepts file lists and text. On a drop,
 * deliver_path_drop passes the app either the local paths or the raw text, together with the
 * target's field and label.
 */
#include "ui/path_drop_filter.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

#include "app/app.h"

namespace tamsel {
namespace {

// Takes the entry's drag and drop events away from the line edit, which would insert the
// dropped text at the cursor instead of choosing a folder.
class PathDropFilter : public QObject {
public:
    // The entry is the filter's QObject parent, so the filter is deleted with the entry.
    PathDropFilter(PathTarget target, App& app) : QObject(target.entry), target_(std::move(target)), app_(app) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (is_path_drop(*drag->mimeData())) {
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            // Returning true keeps the event from the line edit even when the drag is refused.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (is_path_drop(*drop->mimeData())) {
                drop->acceptProposedAction();
                deliver_path_drop(*drop->mimeData(), app_, target_);
            }
            return true;
        }
        default:
            // Every other event reaches the entry as usual.
            return QObject::eventFilter(watched, event);
        }
    }

private:
    PathTarget target_;
    App& app_;
};

}  // namespace

std::vector<std::string> local_paths(const QList<QUrl>& urls) {
    std::vector<std::string> paths;
    for (const QUrl& url : urls) {
        // Non-local URLs such as web links are skipped, so a list of only those gives an empty
        // vector.
        if (url.isLocalFile()) paths.push_back(QDir::toNativeSeparators(url.toLocalFile()).toStdString());
    }
    return paths;
}

bool is_path_drop(const QMimeData& data) { return data.hasUrls() || data.hasText(); }

void deliver_path_drop(const QMimeData& data, App& app, const PathTarget& target) {
    // When the data holds both URLs and text, the URLs win.
    if (data.hasUrls()) {
        app.on_drop_items(local_paths(data.urls()), *target.field, target.label);
    } else if (data.hasText()) {
        app._on_drop_path(data.text().toStdString(), *target.field, target.label);
    }
}

void install_path_drop(const PathTarget& target, App& app) {
    target.entry->setAcceptDrops(true);
    target.entry->installEventFilter(new PathDropFilter(target, app));
}

}  // namespace tamsel
