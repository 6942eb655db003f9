#include "pages/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/messages.h"
#include "pages/dialog_units.h"

namespace stampa {
namespace {

// Where the dialog opens: the folder of the last pictures picked, at first the
// user's Pictures folder (where shops' logos are), else the home folder.
QString StartFolder(const QString& lastFolder) {
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        return lastFolder;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

class QtFileDialog final : public IFileDialog {
  public:
    bool PickBitmaps(QWidget* parent, std::vector<std::string>& files) override {
        QFileDialog dialog(parent, UiText(msg::kPickPicturesTitle));
        dialog.setFileMode(QFileDialog::ExistingFiles);
        // Every picture the pick brings in first, then the BMPs the printer takes as they are.
        dialog.setNameFilters({UiText(msg::kPictureFilesFilter), UiText(msg::kBitmapFilesFilter),
                               UiText(msg::kAllFilesFilter)});
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        dialog.setDirectory(StartFolder(lastFolder_));
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        files.clear();
        for (const QString& file : dialog.selectedFiles())
            files.push_back(file.toStdString());
        if (!files.empty()) {
            lastFolder_ = QFileInfo(QString::fromStdString(files.front())).absolutePath();
            QDir::setCurrent(lastFolder_);
        }
        return true;
    }

  private:
    QString lastFolder_;
};

QtFileDialog qtDialog;
IFileDialog* installed = nullptr;

}  // namespace

IFileDialog* SetFileDialog(IFileDialog* dialog) {
    IFileDialog* previous = installed;
    installed = dialog;
    return previous;
}

IFileDialog& CurrentFileDialog() {
    return installed != nullptr ? *installed : qtDialog;
}

}  // namespace stampa
