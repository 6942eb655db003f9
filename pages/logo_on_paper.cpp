/*
 * Draws the preview box's picture: a grey desk, a white strip of paper edged with dashed lines,
 * and the logo on it. LogoLeft finds the logo's start across the paper in unscaled dots.
 * LogoOnPaper then works out one scale factor and applies it to the paper width, that start and
 * the logo alike, so the logo stays where it would print on the strip.
 */
#include "pages/logo_on_paper.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace stampa {
namespace {

// Where the logo starts across the paper, in dots.
int LogoLeft(int logoWidth, int paperWidth, LogoAlign align) {
    // Clamped at zero, so a logo wider than the paper starts at the left edge under any alignment.
    // Example: paper 384 and logo 200 give room 184, so Center starts at 92 and Right at 184.
    const int room = std::max(0, paperWidth - logoWidth);
    switch (align) {
        case LogoAlign::Center:
            return room / 2;
        case LogoAlign::Right:
            return room;
        case LogoAlign::Left:
            break;
    }
    return 0;
}

}  // namespace

QImage LogoOnPaper(const QImage& logo, int paperDots, QSize box, LogoAlign align) {
    QImage out(box, QImage::Format_RGB32);
    out.fill(QColor(0xc8, 0xc8, 0xc8));  // the desk around the receipt
    if (logo.isNull() || box.width() < 4 || box.height() < 4)
        return out;
    const int paper = paperDots > 0 ? paperDots : logo.width();
    const int across = std::max(paper, logo.width());
    // One dot of margin on each side of the box. Example: a 130×100 box, paper 384 and a 200×50
    // logo give min(1, 128/384, 98/50), a scale of about 0.333.
    const double scale =
        std::min({1.0, (box.width() - 2.0) / across, (box.height() - 2.0) / logo.height()});
    const auto scaled = [scale](int dots) {
        // Rounds to the nearest pixel, but to at least one, so a very thin logo or strip still
        // shows.
        return std::max(1, static_cast<int>(dots * scale + 0.5));
    };
    // Whichever is wider, paper or logo, is centred in the box.
    const int left = (box.width() - scaled(across)) / 2;
    QPainter painter(&out);
    const QRect strip(left, 0, scaled(paper), box.height());
    painter.fillRect(strip, Qt::white);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
    painter.drawLine(strip.topLeft(), strip.bottomLeft());
    painter.drawLine(strip.topRight(), strip.bottomRight());
    const QSize size(scaled(logo.width()), scaled(logo.height()));
    const QPoint at(left + scaled(LogoLeft(logo.width(), paper, align)),
                    (box.height() - size.height()) / 2);
    // Smoothing is used only when the picture is shrunk; at full size the dots are copied as they
    // are.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1.0);
    painter.drawImage(QRect(at, size), logo);
    return out;
}

}  // namespace stampa
