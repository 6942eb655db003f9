// stampa-bench-corpus: the pictures `make bench` scores the conversions on,
// drawn here so the benchmark needs no picture files: text in Latin and in
// Chinese, a QR code (its modules from a PNG made by qrencode), a flat colour
// logo on a pastel background, a grey gradient, a photo-like picture and a
// logo with transparent edges. Each at 576 and 384 dots across, as the
// program takes it (NAME-WIDTH.png) and as the grey it should look like
// (NAME-WIDTH.pgm: luminance, transparency on white paper).
// Usage: stampa-bench-corpus DIR [QR_MODULES.png]
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cstdio>
#include <fstream>

namespace {

QImage Canvas(int width, int height, QColor fill = Qt::white) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

QImage Text(int width, const QString& family, const QString& first, const QString& second) {
    QImage image = Canvas(width, width / 3);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(15, 15, 15));
    QFont big(family);
    big.setPixelSize(width / 9);
    big.setBold(true);
    p.setFont(big);
    p.drawText(QRect(0, 0, width, image.height() / 2), Qt::AlignCenter, first);
    QFont small(family);
    small.setPixelSize(width / 22);
    p.setFont(small);
    p.drawText(QRect(0, image.height() / 2, width, image.height() / 2), Qt::AlignCenter, second);
    return image;
}

// The modules scaled smoothly to most of the width, as a picture editor
// would: the modules' edges come out grey.
QImage Qr(int width, const QImage& modules) {
    QImage image = Canvas(width, width);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int side = width * 7 / 10;
    p.drawImage(QRect((width - side) / 2, (width - side) / 2, side, side), modules);
    return image;
}

// Variant 0 or 1: other colours, another pastel.
QImage FlatLogo(int width, int variant) {
    QImage image =
        Canvas(width, width / 2, variant ? QColor(215, 240, 225) : QColor(248, 222, 228));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(variant ? QColor(30, 90, 60) : QColor(150, 30, 50));
    const int h = image.height();
    p.drawEllipse(QPointF(h / 2.0, h / 2.0), h * 0.38, h * 0.38);
    p.setBrush(variant ? QColor(230, 200, 70) : QColor(240, 150, 60));
    p.drawRoundedRect(QRectF(h * 1.0, h * 0.25, width - h * 1.2, h * 0.2), 6, 6);
    p.setBrush(QColor(60, 120, 170));
    p.drawRoundedRect(QRectF(h * 1.0, h * 0.55, width - h * 1.6, h * 0.2), 6, 6);
    return image;
}

QImage Gradient(int width) {
    QImage image = Canvas(width, width / 4);
    QPainter p(&image);
    QLinearGradient ramp(0, 0, width, 0);
    ramp.setColorAt(0, Qt::black);
    ramp.setColorAt(1, Qt::white);
    p.fillRect(image.rect(), ramp);
    return image;
}

// Seeds move the ball and the hill and change the grain.
QImage PhotoLike(int width, int seed) {
    const int height = width * 2 / 3;
    const double shift = 0.12 * seed;
    QImage image = Canvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(60, 110, 190));
    sky.setColorAt(1, QColor(240, 200, 150));
    p.fillRect(image.rect(), sky);
    const double cx = width * (0.62 - shift), cy = height * (0.4 + shift / 2);
    QRadialGradient ball(cx, cy, width * 0.22, cx - width * 0.07, cy - height * 0.1);
    ball.setColorAt(0, QColor(255, 245, 225));
    ball.setColorAt(1, QColor(120, 60, 30));
    p.setBrush(ball);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(cx, cy), width * 0.2, width * 0.2);
    p.setBrush(QColor(50, 80, 45));
    p.drawPolygon(QPolygonF({{width * shift, double(height)},
                             {width * (0.3 + shift), height * 0.5},
                             {width * (0.6 + shift), double(height)}}));
    p.end();
    // Grain, as a camera gives it.
    QRandomGenerator grain(54 + seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = static_cast<int>(grain.bounded(25)) - 12;
            const QColor c(line[x]);
            line[x] = qRgb(qBound(0, c.red() + n, 255), qBound(0, c.green() + n, 255),
                           qBound(0, c.blue() + n, 255));
        }
    }
    return image;
}

// A coloured mark on a transparent background, its edges half transparent.
QImage TransparentLogo(int width, int variant) {
    QImage image = Canvas(width, width / 2, Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QRadialGradient fill(width * 0.3, width * 0.2, width * 0.25);
    fill.setColorAt(0, QColor(90, 170, 230));
    fill.setColorAt(1, QColor(20, 60, 120));
    p.setBrush(fill);
    p.drawEllipse(QPointF(width * 0.3, width * 0.25), width * 0.2, width * 0.2);
    p.setBrush(QColor(200, 60, 40, 200));
    p.drawRect(QRectF(width * 0.55, width * 0.1, width * 0.35, width * (0.3 - 0.1 * variant)));
    if (variant)
        p.drawEllipse(QPointF(width * 0.72, width * 0.38), width * 0.08, width * 0.06);
    return image;
}

// The luminance the program gives each dot (transparency on white paper).
bool WriteGrey(const QImage& image, const QString& path) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << "P5\n" << image.width() << " " << image.height() << "\n255\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int a = qAlpha(c);
            const auto on = [a](int v) { return (v * a + 255 * (255 - a)) / 255; };
            const int luma = (299 * on(qRed(c)) + 587 * on(qGreen(c)) + 114 * on(qBlue(c))) / 1000;
            out.put(static_cast<char>(luma));
        }
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: stampa-bench-corpus DIR [QR_MODULES.png]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QImage modules;
    if (argc > 2 && !modules.load(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    int written = 0;
    for (int width : {576, 384}) {
        struct Picture {
            const char* name;
            QImage image;
        };
        std::vector<Picture> pictures = {
            {"text-latin",
             Text(width, "DejaVu Sans", "CAFE LUNA", "12 Harbour Street, Tel 5550 1234")},
            {"text-chinese",
             Text(width, "WenQuanYi Micro Hei", "好味小吃店", "欢迎光临 电话 5550 1234")},
            {"flat-pastel", FlatLogo(width, 0)},
            {"flat-mint", FlatLogo(width, 1)},
            {"gradient", Gradient(width)},
            {"photo-a", PhotoLike(width, 0)},
            {"photo-b", PhotoLike(width, 1)},
            {"photo-c", PhotoLike(width, 2)},
            {"transparent-a", TransparentLogo(width, 0)},
            {"transparent-b", TransparentLogo(width, 1)},
        };
        if (!modules.isNull())
            pictures.push_back({"qr", Qr(width, modules)});
        for (const Picture& picture : pictures) {
            const QString stem = QStringLiteral("%1/%2-%3").arg(dir, picture.name).arg(width);
            if (!picture.image.save(stem + ".png", "PNG") ||
                !WriteGrey(picture.image, stem + ".pgm")) {
                std::fprintf(stderr, "%s: not written\n", qPrintable(stem));
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d pictures written\n", written);
    return 0;
}
