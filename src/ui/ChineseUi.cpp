#include "ui/ChineseUi.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The Simplified Chinese faces, best first: Noto/Source Han on Linux, the
// system faces on Windows. The font's own fallback covers the rest.
const QStringList kFamilies = {QStringLiteral("Noto Sans CJK SC"),
                               QStringLiteral("Source Han Sans SC"),
                               QStringLiteral("Source Han Sans CN"),
                               QStringLiteral("Microsoft YaHei"),
                               QStringLiteral("SimSun"),
                               QStringLiteral("WenQuanYi Micro Hei")};
constexpr int kPointSize = 9;

}  // namespace

bool applyChineseUi(QApplication &app)
{
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(chinese);

    QFont font = QApplication::font();
    font.setFamilies(kFamilies);
    font.setPointSize(kPointSize);
    QApplication::setFont(font);

    const QStringList folders = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    bool loaded = false;
    // qt_zh_CN loads the translations of Qt's modules; qtbase alone where
    // only that one ships.
    for (const QString &name : {QStringLiteral("qt"), QStringLiteral("qtbase")}) {
        for (const QString &folder : folders) {
            auto *translator = new QTranslator(&app);
            if (translator->load(chinese, name, QStringLiteral("_"), folder)) {
                QCoreApplication::installTranslator(translator);
                loaded = true;
                break;
            }
            delete translator;
        }
        if (loaded) break;
    }
    return loaded;
}
