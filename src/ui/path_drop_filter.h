#pragma once

#include <QList>
#include <QUrl>

#include <string>
#include <vector>

#include "ui/window_groups.h"

class QMimeData;

namespace tamsel {

class App;

// Local files of a dropped URL list as native path texts; other URLs are left out.
std::vector<std::string> local_paths(const QList<QUrl>& urls);

// Whether the data is a file list or text, the two kinds a path entry takes.
bool is_path_drop(const QMimeData& data);

// Hands one drop to the app: a file list as ready items, plain text as raw list text.
void deliver_path_drop(const QMimeData& data, App& app, const PathTarget& target);

// Makes the target's entry take drops of files, folders and path text.
void install_path_drop(const PathTarget& target, App& app);

}  // namespace tamsel
