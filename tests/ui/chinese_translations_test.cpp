/*
 * Checks that install_chinese_translations loads Qt's own Chinese catalogue so standard buttons
 * and the folder picker read in Chinese, then removes it again.
 */
#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include "ui/chinese_translations.h"

namespace tamsel {
namespace {

TEST(ChineseTranslations, StandardButtonsAndTheFolderPickerSpeakChinese) {
    QTranslator* translator = install_chinese_translations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "Qt's Chinese translations (qt6-translations-l10n) are missing";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK").toStdString(), "确定");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "取消");
    // Only inequality is checked, so any Chinese wording of this dialog text passes.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Find Directory"), QString("Find Directory"));
    // The translator is taken out and freed so the application is left without it.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

}  // namespace
}  // namespace tamsel
