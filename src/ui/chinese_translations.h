#pragma once

class QCoreApplication;
class QTranslator;

namespace tamsel {

// Qt's own Chinese texts for its standard dialogs and buttons ("确定", the folder picker), from
// Qt's translations folder. Returns the installed translator, owned by `application`, or null when
// the translations are missing; the dialogs then stay in English.
QTranslator* install_chinese_translations(QCoreApplication& application);

}  // namespace tamsel
