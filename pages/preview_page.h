// The preview page: the logos of the list in use, shown as picked ("初始状态")
// or converted ("变化后状态") with the method, contrast and brightness chosen,
// at one of four display scales. Conversions go through Pixmelt and are kept
// in the logo's record for the download.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

namespace stampa {

class Session;

class CPreviewPage : public QWidget {
    Q_OBJECT
  public:
    explicit CPreviewPage(Session& session, QWidget* parent = nullptr);

    // The handlers.
    void OnShow();
    void OnListClick(QTreeWidgetItem* item);
    void OnScale(int scale);
    void OnMethod(int method);
    void OnView(int view);
    void OnSliderMoved();
    // "试打印": the logo shown, converted as shown, printed with GS v 0.
    void OnTestPrint();

    void UpdatePreview(int method, int index);
    void ConvertLogo(int method, int index);
    void ShowPicture(bool converted, int index);
    void FillLogoList();

    int ConvertedView() const { return convertedView_; }
    int CurrentMethod() const { return currentMethod_; }
    // The box: the whole logo on the model's paper, scaled down to fit.
    QLabel* Picture() const { return picture_; }
    // The logo shown, at full size and the display scale (the full view's picture).
    const QImage& Shown() const { return shown_; }
    QTreeWidget* List() const { return list_; }
    // "适合纸宽": conversions scale a logo wider than the paper down to it first.
    QCheckBox* FitPaperBox() const { return fitPaper_; }

    // "按打印效果": the logo drawn as printed, round dots of the model's density.
    QCheckBox* AsPrintedBox() const { return asPrinted_; }
    // "浓度：": the model's tone; picking one keeps it for the model.
    QComboBox* DensityChoice() const { return density_; }
    QPushButton* CalibrateButton() const { return calibrate_; }
    // "设为默认": the method chosen as the model's Method= in Stampa.ini.
    QPushButton* SetDefaultButton() const { return setDefault_; }
    void OnDensity(int index);

    // The logo as shown (picked or converted, at the display scale) in a
    // window of its own at full size, scrollable; the picture's double-click.
    void OpenFullView();
    QWidget* FullView() const { return fullView_; }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Session& session_;
    void SetConversionControlsEnabled(bool enabled);
    void FillDensities();
    void RefreshSizes();
    void DrawBox();
    std::string DrawnKey(int row) const;
    void PushMembers();

    int displayScale_ = 0;
    int convertedView_ = 0;
    int currentMethod_ = 0;
    QTreeWidget* list_;
    QLabel* picture_;
    QImage shown_;       // what the picture shows, unclipped
    std::string drawn_;  // DrawnKey of the logo drawn last
    QPointer<QWidget> fullView_;
    QLabel* count_;
    QLabel* size_;
    QSlider* contrast_;
    QSlider* brightness_;
    QLineEdit* contrastText_;
    QLineEdit* brightnessText_;
    QButtonGroup* views_;
    QButtonGroup* methods_;
    QCheckBox* fitPaper_ = nullptr;
    QCheckBox* asPrinted_ = nullptr;
    QComboBox* density_ = nullptr;
    QPushButton* calibrate_ = nullptr;
    QPushButton* setDefault_ = nullptr;
    int dotScale_ = 1;  // pixels a dot of the picture shown (as printed: several)
    QPushButton* testPrint_ = nullptr;
    QComboBox* align_ = nullptr;  // where the test print puts the logo across the paper
    QButtonGroup* scales_;
};

}  // namespace stampa
