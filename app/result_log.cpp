/*
 * Keeps this run's results in a read-only text area three lines high, each line stamped with the
 * time it was added and scrolled to the newest; Last holds the newest text without its time.
 */
#include "app/result_log.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTime>

namespace stampa {
namespace {
constexpr int kLinesShown = 3;
constexpr int kResultsKept = 200;  // lines: a long day at the counter
}  // namespace

CResultLog::CResultLog(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setFrameShape(QFrame::StyledPanel);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Past 200 blocks the oldest are dropped.
    setMaximumBlockCount(kResultsKept);
    setFocusPolicy(Qt::ClickFocus);  // Tab moves between the pages' controls, not here
    const int lines = fontMetrics().lineSpacing() * kLinesShown;
    // Three line spacings plus the frame and document margin above and below, so exactly three
    // lines show.
    setFixedHeight(lines + 2 * (frameWidth() + static_cast<int>(document()->documentMargin())));
    // An ignored width lets long results wrap instead of widening the sheet.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void CResultLog::Add(const QString& text) {
    if (text.isEmpty())
        return;
    last_ = text;
    appendPlainText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) +
                    QStringLiteral("  ") + text);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

}  // namespace stampa
