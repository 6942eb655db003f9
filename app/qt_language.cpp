#include "app/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "common/language.h"

namespace stampa {

bool InstallQtTranslations(QCoreApplication& application) {
    if (CurrentLanguage() != Language::Chinese) {
        return true;  // Qt's own texts are English
    }
    // A program shipped with its Qt (the Windows zip and installer) keeps the
    // translations in its own folder; an installed Qt keeps them in its own.
    auto* translator = new QTranslator(&application);
    for (const QString& folder : {QCoreApplication::applicationDirPath() + "/translations",
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(QStringLiteral("qtbase_zh_CN"), folder))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

}  // namespace stampa
