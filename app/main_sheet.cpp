#include "app/main_sheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/elided_label.h"
#include "app/result_log.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/outcome.h"
#include "common/text_format.h"
#include "pages/config_page.h"
#include "pages/dialog_units.h"
#include "pages/download_page.h"
#include "pages/preview_page.h"
#include "pages/print_page.h"
#include "pages/select_page.h"
#include "pages/template_look.h"
#include "workflows/connect.h"
#include "workflows/startup.h"

namespace stampa {

QIcon StampaIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const double s = size / 16.0;
        // A strip of receipt paper with a torn lower edge.
        QPainterPath paper;
        paper.moveTo(3 * s, 1 * s);
        paper.lineTo(13 * s, 1 * s);
        paper.lineTo(13 * s, 14 * s);
        for (int i = 0; i < 5; ++i) {
            paper.lineTo((12 - 2 * i) * s, (i % 2 ? 14 : 15) * s);
        }
        paper.lineTo(3 * s, 14 * s);
        paper.closeSubpath();
        p.setPen(QPen(QColor(60, 60, 60), std::max(1.0, s * 0.6)));
        p.setBrush(Qt::white);
        p.drawPath(paper);
        // The logo: a dark ring with a bar, as the printer would put it.
        p.setPen(QPen(QColor(20, 60, 140), std::max(1.0, 1.2 * s)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(8 * s, 6 * s), 3 * s, 3 * s);
        p.drawLine(QPointF(5 * s, 11 * s), QPointF(11 * s, 11 * s));
        icon.addPixmap(pixmap);
    }
    return icon;
}

namespace {

// The room a window's frame takes around its contents: the title bar and
// the borders (the frame is known only once the window is shown).
QSize FrameAround(const QWidget& window) {
    const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) * 2 + 8;
    return {border, border + window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8};
}

// A page's size: its template's, or as far as its controls reach where the
// font made them wider, with the template's margin on the far side too.
QSize PageSize(const QWidget& page) {
    const QRect used = page.childrenRect();
    return page.minimumSize().expandedTo(
        QSize(used.right() + 1 + used.left(), used.bottom() + 1 + used.top()));
}

}  // namespace

CMainSheet::CMainSheet(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    // A window of its own on the taskbar: minimized like any program.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(UiText(msg::kSheetCaption));
    setWindowIcon(StampaIcon());
    setFont(DialogFont());
    tabs_ = new QTabWidget(this);
    config_ = new CConfigPage(session);
    select_ = new CSelectPage(session);
    preview_ = new CPreviewPage(session);
    download_ = new CDownloadPage(session);
    print_ = new CPrintPage(session);
    const std::pair<QWidget*, const char*> pages[] = {{config_, msg::kTabConfig},
                                                      {select_, msg::kTabSelect},
                                                      {preview_, msg::kTabPreview},
                                                      {download_, msg::kTabDownload},
                                                      {print_, msg::kTabPrint}};
    for (const auto& [page, name] : pages) {
        auto* area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        page->resize(PageSize(*page));  // the template's layout, never reflowed
        area->setWidget(page);          // scrolled when the sheet is smaller
        scrolled_.push_back(area);
        tabs_->addTab(area, UiText(name));
    }
    // While a download sends, the logo lists cannot be changed elsewhere.
    connect(download_, &CDownloadPage::downloadRunning, this,
            [this](bool running) { select_->SetChangesAllowed(!running); });
    tabs_->setCurrentIndex(0);
    // Enter presses "下    载" and "打   印" on their pages: the shown page's
    // button is made the sheet's default whenever the page changes.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget* page = scrolled_[static_cast<std::size_t>(index)]->widget();
        if (page == download_)
            download_->DownloadButton()->setDefault(true);
        else if (page == print_)
            print_->PrintButton()->setDefault(true);
    });

    // Enter presses the page's button from every control of the page. Left
    // to the dialog's default-button search, a control could take the key
    // first: where the desktop's theme makes Enter press buttons (GNOME's
    // does), the focused radio button took it and nothing was downloaded.
    for (QWidget* page : {static_cast<QWidget*>(download_), static_cast<QWidget*>(print_)}) {
        for (QWidget* control : page->findChildren<QWidget*>())
            control->installEventFilter(this);
    }

    auto* exit = new QPushButton(UiText(msg::kExitButton), this);
    exit->setObjectName(QStringLiteral("exit"));
    exit->setAutoDefault(false);  // never the default by having had the focus
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // How this run's jobs ended, each whole on a line of its own; under it
    // the connection, left of "退  出".
    results_ = new CResultLog(this);
    results_->setObjectName(QStringLiteral("status"));
    connection_ = new CElidedLabel(this);
    connection_->setObjectName(QStringLiteral("connection"));
    SetOutcomeSink([this](const std::string& text) {
        QMetaObject::invokeMethod(this, [this, text] { ShowReport(QString::fromStdString(text)); });
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(connection_, 1);
    buttons->addSpacing(DialogUnits(font()).ToPixels(8, 0).width());
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(results_);
    layout->addLayout(buttons);
    FitInto(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void CMainSheet::FitInto(QSize room) {
    // Measured again each time: the style and the font settle the controls' sizes.
    QSize pages(0, 0);
    for (QScrollArea* area : scrolled_) {
        SettleTemplateLook(area->widget());
        area->widget()->resize(PageSize(*area->widget()));
        pages = pages.expandedTo(area->widget()->size());
    }
    // What does not fit is taken from the pages, which scroll instead. A page
    // scrolled one way needs room for its scroll bar the other way, which may
    // itself not fit: a few rounds settle it.
    QSize most = pages;
    for (int round = 0; round < 3; ++round) {
        ShowPagesAtMost(most);
        const QSize excess = (layout()->totalMinimumSize() - room).expandedTo(QSize(0, 0));
        if (excess.isNull())
            break;
        most = (most - excess).expandedTo(pages / 4);
    }
    setMinimumSize(layout()->totalMinimumSize());
    setMaximumSize(layout()->totalSizeHint().expandedTo(minimumSize()));
    resize(maximumSize().boundedTo(room).expandedTo(minimumSize()));
}

// Each page's area at most `most`, and its scroll bars' room where it
// scrolls; the sheet's layout measured again.
void CMainSheet::ShowPagesAtMost(QSize most) {
    for (QScrollArea* area : scrolled_) {
        const QSize page = area->widget()->size();
        QSize shown = page.boundedTo(most);
        const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
        if (page.height() > shown.height())
            shown.rwidth() += bar;
        if (page.width() > shown.width())
            shown.rheight() += bar;
        area->setMinimumSize(shown);
    }
    tabs_->updateGeometry();  // the sheet's layout keeps the tabs' sizes until told
    layout()->invalidate();
    layout()->activate();
}

CMainSheet::~CMainSheet() {
    SetOutcomeSink({});
}

QString CMainSheet::ConnectionText() const {
    return connection_->FullText();
}

QString CMainSheet::StatusText() const {
    return results_->Last();
}

// The connection part follows the session; a report of the connection itself
// leaves the outcome part empty.
void CMainSheet::ShowReport(const QString& text) {
    const QString connection =
        session_.link.PortConfigured
            ? QString::fromStdString(FormatText(
                  LinkLost(session_) ? msg::kConnectionLostFormat : msg::kConnectedFormat,
                  session_.logos.PrinterModel.c_str(), session_.link.PortName.c_str()))
            : QString();
    const std::string who = session_.link.PortConfigured && session_.known.Identity
                                ? IdentityText(*session_.known.Identity)
                                : "";
    connection_->SetFullText(who.empty() ? connection
                                         : connection + " — " + QString::fromStdString(who));
    if (text != connection)
        results_->Add(text);
}

void CMainSheet::showEvent(QShowEvent* event) {
    if (!initialized_) {
        initialized_ = true;
        if (const QScreen* shownOn = screen())
            FitInto(shownOn->availableGeometry().size() - FrameAround(*this));
        config_->Initialize();  // the first page reads the configuration when the sheet opens
    }
    QDialog::showEvent(event);
}

QPushButton* CMainSheet::EnterButton() const {
    const int index = tabs_->currentIndex();
    QWidget* page = index < 0 ? nullptr : scrolled_[static_cast<std::size_t>(index)]->widget();
    if (page == download_)
        return download_->DownloadButton();
    if (page == print_)
        return print_->PrintButton();
    return nullptr;
}

bool CMainSheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // A focused push button keeps pressing itself, as everywhere.
    if (!enter || !plain || qobject_cast<QPushButton*>(watched) != nullptr) {
        return QDialog::eventFilter(watched, event);
    }
    QPushButton* button = EnterButton();
    if (button == nullptr) {
        return QDialog::eventFilter(watched, event);
    }
    if (button->isEnabled()) {
        button->click();
    }
    return true;
}

void CMainSheet::done(int result) {
    if (MayShutDown(session_)) {
        QDialog::done(result);
    }
}

}  // namespace stampa
