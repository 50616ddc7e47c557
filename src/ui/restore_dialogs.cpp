/*
 * Carries out the restore window's desktop requests, using Qt dialogs parented to parent_ and the
 * desktop's file opener.
 */
#include "ui/restore_dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "common/path_text.h"
#include "ui/qt_text.h"

namespace tamsel {

std::string QtRestoreDialogs::choose_folder(const std::string& title, const std::string& start_folder) {
    const QString folder = QFileDialog::getExistingDirectory(parent_, qt_text(title), qt_text(start_folder));
    // Cancel gives ""; a chosen folder comes back with native separators.
    return folder.isEmpty() ? std::string() : QDir::toNativeSeparators(folder).toStdString();
}

void QtRestoreDialogs::show_warning(const std::string& title, const std::string& text) {
    QMessageBox::warning(parent_, qt_text(title), qt_text(text));
}

void QtRestoreDialogs::open_file(const std::filesystem::path& path) {
    // The path goes through UTF-8 into a file URL, so the desktop picks the program by file type.
    QDesktopServices::openUrl(QUrl::fromLocalFile(qt_text(utf8_from_path(path))));
}

}  // namespace tamsel
