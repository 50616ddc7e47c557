/*
 * Loads Qt's qtbase_zh_CN catalogue from Qt's translations path and installs it; if the load or
 * the install fails, the translator is deleted and null is returned.
 */
#include "ui/chinese_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tamsel {

QTranslator* install_chinese_translations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator)) {
        return translator;
    }
    delete translator;
    return nullptr;
}

}  // namespace tamsel
