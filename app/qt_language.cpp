#include "app/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>
#include <utility>

#include "common/language.h"
#include "common/messages.h"

namespace stampa {
namespace {

// The file dialog's type column ("Folder", "%1 File"), which Qt 6 asks of
// QAbstractFileIconProvider and its Chinese translation does not yet hold.
class FileTypeTexts final : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override {
        if (std::strcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        // Qt's source texts, as Qt asks for them, and the catalogue's words.
        static constexpr std::pair<const char*, const char*> kTexts[] = {
            {"Folder", msg::kQtFileTypeFolder},   {"File", msg::kQtFileTypeFile},
            {"Drive", msg::kQtFileTypeDrive},     {"Shortcut", msg::kQtFileTypeShortcut},
            {"Unknown", msg::kQtFileTypeUnknown}, {"%1 File", msg::kQtFileTypeOfSuffix}};
        for (const auto& [qt, ours] : kTexts) {
            if (std::strcmp(qt, source) == 0)
                return QString::fromUtf8(Localize(ours));
        }
        return {};
    }
};

}  // namespace

bool InstallQtTranslations(QCoreApplication& application) {
    if (CurrentLanguage() != Language::Chinese) {
        return true;  // Qt's own texts are English
    }
    // A program shipped with its Qt (the Windows zip and installer) keeps the
    // translations in its own folder; an installed Qt keeps them in its own.
    // Ours first, so Qt's translation, installed after it, is asked first.
    QCoreApplication::installTranslator(new FileTypeTexts(&application));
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
