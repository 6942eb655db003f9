/*
 * Shows the operator's messages as modal message boxes under the catalogue's caption. Show,
 * ShowDetailed and AskAfterWarningOrFit each pass through OnUiThread, which runs ShowHere at once
 * on the user-interface thread or, from any other thread, queues it there and blocks the caller
 * until the box is answered. ShowHere picks the icon from the message kind, gives questions OK and
 * Cancel, adds an optional fit button, and widens the box so its title stays whole.
 */
#include "app/qt_operator.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "common/messages.h"
#include "pages/dialog_units.h"

namespace stampa {
namespace {

// A box as narrow as a short text ("删除吗?") would cut its title to "St…pa":
// it is made wide enough for the title beside the window's own buttons.
void KeepTitleWhole(QMessageBox& box) {
    // The spacer needs the box's grid layout; a box laid out otherwise keeps its own width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    // For a title 100 pixels wide: 100 * 2 + 160 = 360 pixels, in a new bottom row across every
    // column, so the box is never narrower.
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) * 2 + 160;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

Answer QtOperator::ShowHere(MessageKind kind, const std::string& text, const std::string& detail,
                            const std::string& fit) {
    QMessageBox box(parent_);
    box.setWindowTitle(UiText(msg::kMessageBoxCaption));
    box.setText(QString::fromStdString(text));
    box.setInformativeText(QString::fromStdString(detail));
    switch (kind) {
        case MessageKind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageKind::Warning:
        case MessageKind::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageKind::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MessageKind::Plain:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    // Only questions offer Cancel; every other kind has OK alone.
    if (kind == MessageKind::Question) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // The fit button shares AcceptRole with OK, so exec's result cannot tell them apart;
    // clickedButton does.
    QPushButton* fitButton =
        fit.empty() ? nullptr : box.addButton(QString::fromStdString(fit), QMessageBox::AcceptRole);
    KeepTitleWhole(box);
    const int pressed = box.exec();
    if (fitButton != nullptr && box.clickedButton() == fitButton)
        return Answer::Fit;
    // Any way of closing other than OK, such as Cancel or Escape, answers Cancel.
    return pressed == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

Answer QtOperator::Show(MessageKind kind, const std::string& text) {
    return ShowDetailed(kind, text, {});
}

template <typename Ask>
Answer QtOperator::OnUiThread(Ask ask) {
    // On the user-interface thread the box is shown directly; a blocking queued call to that same
    // thread would wait on itself forever.
    if (QThread::currentThread() == qApp->thread())
        return ask();
    Answer answer = Answer::Cancel;
    // The caller waits until the lambda has run, so capturing `answer` and the arguments by
    // reference stays valid; `answer` stays Cancel if the call does not run.
    QMetaObject::invokeMethod(
        qApp, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return answer;
}

Answer QtOperator::ShowDetailed(MessageKind kind, const std::string& text,
                                const std::string& detail) {
    return OnUiThread([&] { return ShowHere(kind, text, detail); });
}

Answer QtOperator::AskAfterWarningOrFit(const std::string& warning, const std::string& question,
                                        const std::string& fit) {
    return OnUiThread([&] { return ShowHere(MessageKind::Question, warning + question, {}, fit); });
}

}  // namespace stampa
