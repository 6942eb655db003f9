/*
 * Shows the picked logos as a list, and the one on the current row either as picked or converted
 * with a method, contrast, brightness and fitting. The user can also test-print it, print a
 * calibration, pick a tone, and keep the model's defaults. currentMethod_, convertedView_ and
 * displayScale_ hold the choices, and PushMembers copies them onto the radio groups. A row change
 * runs OnListClick, then UpdatePreview, then ConvertLogo or ShowPicture, and finally DrawBox.
 * shown_ and dotScale_ carry the drawn picture to DrawBox and OpenFullView.
 * session_.logos.CurrentLogo is the index every handler works on.
 */
#include "pages/preview_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdint>

#include "common/messages.h"
#include "common/operator.h"
#include "common/text_format.h"
#include "logos/bitmap_reader.h"
#include "logos/logo_store.h"
#include "pages/dialog_units.h"
#include "pages/logo_on_paper.h"
#include "pages/page_controls.h"
#include "pages/template_look.h"
#include "transfer/conversion_choice.h"
#include "workflows/calibration.h"
#include "workflows/memory_lists.h"
#include "workflows/preview.h"

namespace stampa {
namespace {

// `value` is the button's id in the group, so idClicked hands that value to the slot. The widget
// id passed to Place is a separate number.
QRadioButton* Radio(QWidget* parent, const DialogUnits& u, QButtonGroup* group, int value, int id,
                    const char* text, int x, int y, int w, int h) {
    auto* r = new QRadioButton(UiText(text), parent);
    Place(r, u, id, x, y, w, h);
    group->addButton(r, value);
    return r;
}

// The range runs from 0 to 200 with 100 in the middle. OnSliderMoved shows the value minus 100, so
// 130 reads "30".
QSlider* Slider(QWidget* parent, const DialogUnits& u, int id, int x, int y) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    Place(s, u, id, x, y, 137, 23);
    s->setRange(0, 200);
    s->setTickInterval(10);
    s->setTickPosition(QSlider::TicksBothSides);
    s->setValue(100);
    return s;
}

// These fields are the source of contrast and brightness: ConvertLogo and OnTestPrint read their
// text back with toInt.
QLineEdit* ValueEdit(QWidget* parent, const DialogUnits& u, int id, int x, int y) {
    auto* e = new QLineEdit(QStringLiteral("0"), parent);
    Place(e, u, id, x, y, 23, 15);
    e->setReadOnly(true);
    e->setEnabled(false);
    return e;
}

// The room a window may take: most of the screen the page is on.
QSize AvailableRoom(const QWidget* widget) {
    const QScreen* screen = widget->screen();
    // Without a screen, 1024×768 is assumed. Nine tenths of 1920×1040 is 1728×936.
    const QSize available = screen ? screen->availableSize() : QSize(1024, 768);
    return available * 9 / 10;
}

}  // namespace

CPreviewPage::CPreviewPage(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    setFont(DialogFont());
    const DialogUnits u(font());
    // The template's 297, the methods for thermal paper, and the rows below.
    setMinimumSize(u.ToPixels(319, 342));
    auto* title = new QLabel(UiText(msg::kPreviewListTitle), this);
    Place(title, u, 0, 5, 4, 62, 8);
    list_ = new QTreeWidget(this);
    Place(list_, u, 1017, 5, 18, 138, 264);
    list_->setHeaderLabels(
        {UiText(msg::kColumnNumber), UiText(msg::kColumnName), UiText(msg::kColumnSize)});
    list_->setColumnWidth(0, 50);
    list_->setColumnWidth(1, 100);
    list_->setColumnWidth(2, 50);
    list_->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    auto* sizeLabel = new QLabel(UiText(msg::kLogoSize), this);
    Place(sizeLabel, u, 0, 5, 284, 37, 8);
    // The size line stays hidden, yet FillLogoList and RefreshSizes keep its text current.
    sizeLabel->hide();
    size_ = new QLabel(this);
    Place(size_, u, 1018, 46, 284, 106, 8);
    size_->hide();

    views_ = new QButtonGroup(this);
    Radio(this, u, views_, 0, 1071, msg::kViewAsPicked, 160, 4, 46, 10);
    Radio(this, u, views_, 1, 1072, msg::kViewConverted, 244, 4, 53, 10);
    picture_ = new QLabel(this);
    Place(picture_, u, 1020, 168, 15, 128, 120);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::Box);
    // Lets eventFilter catch a double-click on the picture and open the full view.
    picture_->installEventFilter(this);

    Place(new QLabel(UiText(msg::kContrast), this), u, 0, 149, 135, 39, 8);
    contrast_ = Slider(this, u, 1078, 148, 143);
    contrastText_ = ValueEdit(this, u, 1080, 286, 149);
    Place(new QLabel(UiText(msg::kBrightness), this), u, 0, 150, 167, 39, 8);
    brightness_ = Slider(this, u, 1079, 148, 175);
    brightnessText_ = ValueEdit(this, u, 1081, 286, 180);

    // The four methods, and below them those made for thermal paper.
    auto* methodBox = new QGroupBox(UiText(msg::kMethodGroup), this);
    Place(methodBox, u, 0, 151, 204, 162, 56);
    methods_ = new QButtonGroup(this);
    Radio(this, u, methods_, 0, 1073, msg::kMethodThreshold, 173, 213, 29, 9);
    Radio(this, u, methods_, 1, 1074, msg::kMethodDitherM3, 240, 213, 52, 10);
    Radio(this, u, methods_, 2, 1075, msg::kMethodDitherM4, 173, 224, 59, 10);
    Radio(this, u, methods_, 3, 1076, msg::kMethodErrorDiffusion, 240, 226, 67, 10);
    // The thermal methods use their own constants as group ids, so currentMethod_ holds either 0–3
    // or one of these values.
    Radio(this, u, methods_, kPixmeltAuto, 1083, msg::kMethodAuto, 173, 237, 59, 10);
    Radio(this, u, methods_, kPixmeltThreshold50, 1086, msg::kMethodThreshold50, 240, 237, 67, 10);
    Radio(this, u, methods_, kPixmeltFloydSteinberg, 1084, msg::kMethodFloydSteinberg, 173, 248, 76,
          10);
    Radio(this, u, methods_, kPixmeltAtkinson, 1085, msg::kMethodAtkinson, 252, 248, 55, 10);
    auto* scaleBox = new QGroupBox(UiText(msg::kScaleGroup), this);
    Place(scaleBox, u, 0, 150, 261, 163, 43);
    scales_ = new QButtonGroup(this);
    Radio(this, u, scales_, 0, 1058, msg::kScaleNormal, 173, 272, 46, 10);
    Radio(this, u, scales_, 1, 1059, msg::kScaleDoubleWidth, 240, 272, 38, 10);
    Radio(this, u, scales_, 2, 1060, msg::kScaleDoubleBoth, 173, 287, 53, 10);
    Radio(this, u, scales_, 3, 1061, msg::kScaleDoubleHeight, 240, 287, 38, 10);
    // The frames go behind the radio buttons, which are children of the page rather than of the
    // boxes, so the boxes do not cover them.
    methodBox->lower();
    scaleBox->lower();
    fitPaper_ = new QCheckBox(UiText(msg::kFitPaperWidth), this);
    Place(fitPaper_, u, 1082, 5, 285, 138, 10);
    // The converted logo drawn as the printer prints it: round dots.
    asPrinted_ = new QCheckBox(UiText(msg::kAsPrinted), this);
    Place(asPrinted_, u, 1087, 5, 297, 138, 10);
    Place(new QLabel(UiText(msg::kDensityLabel), this), u, 0, 5, 312, 32, 8);
    density_ = new QComboBox(this);
    Place(density_, u, 1088, 38, 310, 56, 12);
    calibrate_ = new QPushButton(UiText(msg::kCalibrateButton), this);
    Place(calibrate_, u, 1089, 97, 309, 46, 14);
    calibrate_->setAutoDefault(false);
    setDefault_ = new QPushButton(UiText(msg::kSetAsDefaultButton), this);
    Place(setDefault_, u, 1090, 5, 326, 66, 14);
    setDefault_->setAutoDefault(false);
    Place(new QLabel(UiText(msg::kLogoCount), this), u, 0, 162, 306, 37, 8);
    count_ = new QLabel(this);
    Place(count_, u, 1019, 206, 306, 50, 8);
    // Prints the logo shown, converted as shown, without storing it anywhere.
    testPrint_ = new QPushButton(UiText(msg::kTestPrintButton), this);
    Place(testPrint_, u, 1095, 259, 303, 54, 14);
    testPrint_->setAutoDefault(false);
    align_ = AlignmentChoice(this, u, 1102, 259, 319, 54);
    // Checks the radios that match the members' starting values.
    PushMembers();

    // The current row, by mouse or keyboard, is the logo shown and test-printed.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // A null item comes when the list is cleared.
        if (item != nullptr)
            OnListClick(item);
    });
    connect(scales_, &QButtonGroup::idClicked, this, &CPreviewPage::OnScale);
    connect(methods_, &QButtonGroup::idClicked, this, &CPreviewPage::OnMethod);
    connect(views_, &QButtonGroup::idClicked, this, &CPreviewPage::OnView);
    connect(testPrint_, &QPushButton::clicked, this, &CPreviewPage::OnTestPrint);
    // Fitting is done by the conversion: the logo is shown converted at once.
    connect(fitPaper_, &QCheckBox::toggled, this, [this] {
        // The converted radio is disabled for a monochrome logo. In that case, or when already
        // converted, the view is simply redrawn.
        if (convertedView_ == 0 && views_->button(1)->isEnabled()) {
            views_->button(1)->setChecked(true);
            OnView(1);
        } else {
            UpdatePreview(currentMethod_, session_.logos.CurrentLogo);
        }
    });
    // Alignment only moves the logo on the strip, so the box is redrawn without converting again.
    connect(align_, &QComboBox::currentIndexChanged, this, [this] { DrawBox(); });
    connect(asPrinted_, &QCheckBox::toggled, this,
            [this] { ShowPicture(convertedView_ == 1, session_.logos.CurrentLogo); });
    connect(density_, &QComboBox::activated, this, &CPreviewPage::OnDensity);
    connect(calibrate_, &QPushButton::clicked, this, [this] { PrintCalibration(session_); });
    connect(setDefault_, &QPushButton::clicked, this, [this] {
        // A method of -1 (nothing checked) keeps nothing.
        if (currentMethod_ >= 0)
            KeepModelMethod(session_, currentMethod_);
    });
    for (QSlider* s : {contrast_, brightness_}) {
        connect(s, &QSlider::valueChanged, this, &CPreviewPage::OnSliderMoved);
        // valueChanged converts at each step of a drag, and sliderReleased converts once more when
        // the slider is let go.
        connect(s, &QSlider::sliderReleased, this, &CPreviewPage::OnSliderMoved);
    }
    ApplyTemplateLook(this);
}

void CPreviewPage::PushMembers() {
    // button() returns null for an id outside the group, and then nothing is checked.
    if (auto* b = scales_->button(displayScale_))
        b->setChecked(true);
    if (auto* b = views_->button(convertedView_))
        b->setChecked(true);
    if (auto* b = methods_->button(currentMethod_)) {
        b->setChecked(true);
    } else {
        methods_->setExclusive(false);  // -1 checks none
        // An exclusive group will not let its checked button be unchecked, so exclusivity is off
        // while all of them are cleared.
        for (auto* m : methods_->buttons())
            m->setChecked(false);
        methods_->setExclusive(true);
    }
}

void CPreviewPage::SetConversionControlsEnabled(bool enabled) {
    contrast_->setEnabled(enabled);
    brightness_->setEnabled(enabled);
    setDefault_->setEnabled(enabled);
    for (auto* b : methods_->buttons())
        b->setEnabled(enabled);
}

// The calibration's tones, numbered as the strips are, and the model's own
// where it is another; the model's chosen.
void CPreviewPage::FillDensities() {
    const QSignalBlocker quiet(density_);
    density_->clear();
    const int tone = ConversionTone(session_.logos);
    bool listed = false;
    // Strips are numbered from 1: the tone at index 0 is "strip 1".
    for (std::size_t i = 0; i < kCalibrationTones.size(); ++i) {
        const int t = kCalibrationTones[i];
        density_->addItem(
            QString::fromStdString(
                FormatText(msg::kCalibrationStrip, static_cast<int>(i) + 1, ToneText(t).c_str())),
            t);
        listed = listed || t == tone;
    }
    // A tone that is not among the strips gets an item of its own, so findData below always finds
    // it.
    if (!listed)
        density_->addItem(QString::fromStdString(ToneText(tone)), tone);
    density_->setCurrentIndex(density_->findData(tone));
}

// A tone picked (after a calibration print, the strip that looked right): kept
// for the model, and the logo shown converted at it.
void CPreviewPage::OnDensity(int index) {
    const int tone = density_->itemData(index).toInt();
    // The tone is stored only when it differs from the current one. The list is then rebuilt from
    // ConversionTone.
    if (tone != ConversionTone(session_.logos))
        KeepModelTone(session_, tone);
    FillDensities();
    // Only the converted view depends on the tone.
    if (convertedView_ == 1)
        UpdatePreview(currentMethod_, session_.logos.CurrentLogo);
}

void CPreviewPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    OnShow();
}

void CPreviewPage::OnShow() {
    // Readies the list before FillDensities and FillLogoList read from it.
    ReadyPreviewList(session_);
    FillDensities();
    QTreeWidgetItem* item = nullptr;
    {
        // Refilling the list and highlighting its row: then drawn below, once.
        const QSignalBlocker quiet(list_);
        FillLogoList();
        const int current = session_.logos.CurrentLogo;
        // An index outside the list falls back to row 0. For example, CurrentLogo 5 with three
        // rows picks row 0.
        const int row = current >= 0 && current < list_->topLevelItemCount() ? current : 0;
        item = list_->topLevelItem(row);  // null in an empty list
        list_->setCurrentItem(item);
        if (item != nullptr)
            item->setSelected(true);
    }
    PushMembers();
    // The highlighted row is the logo drawn and test-printed. The logo drawn
    // before is drawn again as it was (its conversion and the sliders kept);
    // another one as a click on its row shows it.
    if (item == nullptr) {
        // An empty list: nothing is current, and the box is cleared.
        session_.logos.CurrentLogo = -1;
        drawn_.clear();
        ShowPicture(false, -1);
    } else if (const int row = list_->indexOfTopLevelItem(item); DrawnKey(row) == drawn_) {
        // The converted view is kept only when the row's mode is above 0. Otherwise the logo is
        // shown as picked.
        const bool converted = convertedView_ == 1 && PreviewList(session_.logos).GetMode(row) > 0;
        ShowPicture(converted, row);
    } else {
        OnListClick(item);
    }
}

// What identifies the logo a row shows: its place and its picture.
std::string CPreviewPage::DrawnKey(int row) const {
    // Joins the row and the path, such as "2\n" followed by the path. The same file at another
    // row, or another file at the same row, gives a different key.
    return std::to_string(row) + "\n" + PreviewList(session_.logos).GetPath(row);
}

void CPreviewPage::FillLogoList() {
    list_->clear();
    const auto entries = PreviewList(session_.logos).Entries();
    // The sizes are summed in 64 bits before being shown in kilobytes.
    std::int64_t total = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto* item =
            new QTreeWidgetItem({QString::number(i), QString::fromStdString(entries[i].name),
                                 QString::number(entries[i].size)});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        list_->addTopLevelItem(item);
        total += entries[i].size;
    }
    size_->setText(QString::asprintf(msg::kKiloBytesFormat, KiloBytes(total)));
    count_->setText(QString::number(entries.size()));
    // Recheck the radios once the list is refilled.
    PushMembers();
}

// The sizes of the rows and their total, after a conversion changed one.
void CPreviewPage::RefreshSizes() {
    // Only the size column and the total are updated in place, so the current row and the
    // selection stay.
    const auto entries = PreviewList(session_.logos).Entries();
    std::int64_t total = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(i)))
            item->setText(2, QString::number(entries[i].size));
        total += entries[i].size;
    }
    size_->setText(QString::asprintf(msg::kKiloBytesFormat, KiloBytes(total)));
}

void CPreviewPage::OnListClick(QTreeWidgetItem* item) {
    // The sliders go back to the middle with their signals blocked, so OnSliderMoved does not
    // convert the old logo. Their text fields are therefore set to "0" by hand.
    contrast_->blockSignals(true);
    brightness_->blockSignals(true);
    contrast_->setValue(100);
    brightness_->setValue(100);
    contrast_->blockSignals(false);
    brightness_->blockSignals(false);
    contrastText_->setText(QStringLiteral("0"));
    brightnessText_->setText(QStringLiteral("0"));
    if (item == nullptr)
        return;
    const int r = list_->indexOfTopLevelItem(item);
    if (r < 0)
        return;
    // Remembered so that OnShow can redraw this logo unchanged.
    drawn_ = DrawnKey(r);
    {
        // Fitting to the paper is the clicked logo's own choice.
        const QSignalBlocker quiet(fitPaper_);
        fitPaper_->setChecked(PreviewList(session_.logos).GetFitted(r));
    }
    QAbstractButton* picked = views_->button(0);
    QAbstractButton* converted = views_->button(1);
    // The logo's default: Dither M3 for a BMP, Auto for a PNG, JPEG or GIF,
    // or Stampa.ini's Method=.
    const int method = DefaultMethod(session_.logos, PreviewList(session_.logos).GetEntry(r));
    // When LogosPicked is false, the view and control states are left as they are; only the method
    // and the picture change below.
    if (session_.logos.LogosPicked) {
        if (IsMonochromeLogo(session_, r)) {
            // A monochrome logo is shown as it is; its conversion record is reset
            // (the clicked logo's, not the one shown before).
            currentMethod_ = -1;
            session_.logos.CurrentLogo = r;
            UpdatePreview(-1, r);
            picked->setEnabled(true);
            converted->setEnabled(false);
            picked->setChecked(true);
            SetConversionControlsEnabled(false);
            fitPaper_->setEnabled(false);  // a 1-bit logo is sent as it is
            convertedView_ = 0;
        } else {
            fitPaper_->setEnabled(true);
            if (auto* b = methods_->button(method))
                b->setChecked(true);
            converted->setEnabled(true);
            // A fitted logo turns the converted view on. Otherwise the view the user had is kept.
            if (fitPaper_->isChecked()) {  // a fitted logo is shown as fitted, converted
                converted->setChecked(true);
                convertedView_ = 1;
            }
            // The method, sliders and default button work only on the converted view.
            SetConversionControlsEnabled(convertedView_ == 1);
        }
    }
    currentMethod_ = method;
    UpdatePreview(method, r);
    // UpdatePreview is given r directly, so CurrentLogo is set afterwards.
    session_.logos.CurrentLogo = r;
}

void CPreviewPage::OnScale(int scale) {
    // The scale only changes the display size here; OnTestPrint also maps it to a print size.
    displayScale_ = scale;
    UpdatePreview(currentMethod_, session_.logos.CurrentLogo);
}

void CPreviewPage::OnMethod(int method) {
    currentMethod_ = method;
    UpdatePreview(method, session_.logos.CurrentLogo);
}

void CPreviewPage::OnView(int view) {
    convertedView_ = view;
    // View 0 shows the picture as picked and disables the conversion controls. View 1 converts
    // with the current method.
    if (view == 0) {
        ShowPicture(false, session_.logos.CurrentLogo);
        SetConversionControlsEnabled(false);
    } else {
        UpdatePreview(currentMethod_, session_.logos.CurrentLogo);
        SetConversionControlsEnabled(true);
    }
}

void CPreviewPage::OnSliderMoved() {
    // The text fields are written before UpdatePreview, because ConvertLogo reads the values from
    // them.
    contrastText_->setText(QString::number(contrast_->value() - 100));
    brightnessText_->setText(QString::number(brightness_->value() - 100));
    UpdatePreview(currentMethod_, session_.logos.CurrentLogo);
}

void CPreviewPage::OnTestPrint() {
    const int index = session_.logos.CurrentLogo;
    // The size chosen under "位图缩放", as the preview shows it.
    static constexpr int kModeOfScale[] = {kNormalSize, kDoubleWidth, kDoubleWidthAndHeight,
                                           kDoubleHeight};
    TestPrintPreviewLogo(session_, index, currentMethod_, contrastText_->text().toInt(),
                         brightnessText_->text().toInt(), fitPaper_->isChecked(),
                         kModeOfScale[displayScale_ & 3], ChosenAlign(align_));
    // Redraws the converted picture after the print.
    if (convertedView_ == 1 && index >= 0)
        ShowPicture(true, index);  // the conversion printed is the one shown
}

void CPreviewPage::UpdatePreview(int method, int index) {
    // The converted view converts first, and ConvertLogo draws only when the conversion succeeds.
    if (convertedView_ == 1) {
        ConvertLogo(method, index);
        return;
    }
    ShowPicture(false, index);
    ShowAsPicked(session_.logos, index);
}

void CPreviewPage::ConvertLogo(int method, int index) {
    const int contrast = contrastText_->text().toInt();
    const int brightness = brightnessText_->text().toInt();
    // If the conversion fails, the previous picture stays in the box.
    if (ConvertForPreview(session_, index, method, contrast, brightness, fitPaper_->isChecked())) {
        ShowPicture(true, index);
        RefreshSizes();
    }
}

void CPreviewPage::ShowPicture(bool converted, int index) {
    // A negative index clears the picture and draws the empty paper.
    if (index < 0) {
        shown_ = QImage();
        DrawBox();
        return;
    }
    const CLogoList& list = PreviewList(session_.logos);
    // A monochrome logo, even as picked, is already what the printer gets, so it too can be drawn
    // as printed.
    const bool mono = !converted && IsMonochromeLogo(session_, index);
    const std::string path = converted ? list.GetConvertedPath(index) : list.GetPath(index);
    const auto size = ShowablePictureSize(path);
    QImage image;
    // If the picture cannot be read, a message is shown and shown_ and the box stay unchanged.
    if (!size || !image.load(QString::fromStdString(path), "BMP")) {
        ShowInformation(msg::kOpenBitmapFailed);
        return;
    }
    // dotScale_ is reset each time. Only the as-printed picture enlarges it, and DrawBox scales
    // the paper by the same factor.
    dotScale_ = 1;
    if (asPrinted_->isChecked() && (converted || mono)) {
        if (const auto printed = AsPrinted(session_.logos, path)) {
            // The printed pixels are packed RGB rows, width × 3 bytes each. copy() gives the
            // QImage its own data, since the constructor only wraps the buffer.
            image =
                QImage(printed->picture.pixels.data(), printed->picture.width,
                       printed->picture.height, printed->picture.width * 3, QImage::Format_RGB888)
                    .copy();
            dotScale_ = printed->scale;
        }
    }
    // Example: a 100×40 logo with dotScale_ 3 and "double both" (2) is shown at 600×240.
    int width = size->width * dotScale_;
    int height = size->height * dotScale_;
    if (displayScale_ == 1 || displayScale_ == 2)
        width *= 2;
    if (displayScale_ == 2 || displayScale_ == 3)
        height *= 2;
    // Fast (nearest) scaling keeps the dots sharp-edged.
    shown_ = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    DrawBox();
}

void CPreviewPage::DrawBox() {
    // The contents rectangle leaves out the box's frame.
    picture_->setPixmap(
        QPixmap::fromImage(LogoOnPaper(shown_, session_.logos.PaperDots * dotScale_,
                                       picture_->contentsRect().size(), ChosenAlign(align_))));
}

bool CPreviewPage::eventFilter(QObject* watched, QEvent* event) {
    // The double-click is consumed, so the label does not receive it.
    if (watched == picture_ && event->type() == QEvent::MouseButtonDblClick) {
        OpenFullView();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CPreviewPage::OpenFullView() {
    // With nothing drawn, no window opens.
    if (shown_.isNull()) {
        return;
    }
    if (fullView_) {
        // Closing the earlier window keeps one at a time; WA_DeleteOnClose frees it.
        fullView_->close();
    }
    // A window of the sheet: titled with the logo, centred on the sheet,
    // closed by its button or Esc; one at a time.
    auto* view = new QDialog(window());
    view->setAttribute(Qt::WA_DeleteOnClose);
    const CLogoList& list = PreviewList(session_.logos);
    const int index = session_.logos.CurrentLogo;
    const std::string name = index >= 0 ? list.GetName(index) : std::string();
    view->setWindowTitle(QString::fromStdString(
        FormatText(msg::kFullViewTitle, name.c_str(), shown_.width(), shown_.height())));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(view);
    auto* label = new QLabel;
    label->setPixmap(QPixmap::fromImage(shown_));
    area->setWidget(label);
    layout->addWidget(area);
    // The window is the picture plus 24 pixels, capped at the room on the screen. A 600×240
    // picture gives 624×264.
    const QSize screen = AvailableRoom(this);
    view->resize(std::min(shown_.width() + 24, screen.width()),
                 std::min(shown_.height() + 24, screen.height()));
    // Centres the window on the page's own window.
    view->move(window()->frameGeometry().center() - view->rect().center());
    fullView_ = view;
    view->show();
}

}  // namespace stampa
