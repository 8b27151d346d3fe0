// make_logos DIR: the artwork of Reelvault Videos. ProgLogo is the about window's banner: a film
// reel with tape running off it under the name; MyLogo is the small reel with the initials, shown
// by the about window and the installer; the program's icon, in DIR/icons, is the reel over a
// strip of film on a blue tile, drawn once as SVG and at each size of the icon theme as PNG.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

const QColor Ink(20, 32, 74);   // the deep blue of the name
const QColor Reel(176, 24, 40); // the reel's red
const QColor Tape(38, 38, 38);  // the tape
const QColor Silver(214, 218, 226);

QFont Face(int pixels, int weight) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// A film reel of radius r around centre: a red flange, a silver hub and five windows.
void DrawReel(QPainter& p, QPointF centre, double r) {
    QRadialGradient flange(centre, r);
    flange.setColorAt(0.0, Reel.lighter(130));
    flange.setColorAt(1.0, Reel.darker(120));
    p.setPen(QPen(Reel.darker(160), std::max(1.0, r / 14)));
    p.setBrush(flange);
    p.drawEllipse(centre, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 5; ++i) {
        const double angle = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / 5;
        const QPointF hole(centre.x() + std::cos(angle) * r * 0.55,
                           centre.y() + std::sin(angle) * r * 0.55);
        p.drawEllipse(hole, r * 0.22, r * 0.22);
    }
    p.setBrush(Silver);
    p.setPen(QPen(Reel.darker(160), std::max(1.0, r / 20)));
    p.drawEllipse(centre, r * 0.2, r * 0.2);
    p.setBrush(Ink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, r * 0.07, r * 0.07);
}

// A strip of film from x0 to x1 at top, height h, with its perforations.
void DrawFilmStrip(QPainter& p, double x0, double x1, double top, double h) {
    p.setPen(Qt::NoPen);
    p.setBrush(Tape);
    p.drawRect(QRectF(x0, top, x1 - x0, h));
    p.setBrush(Qt::white);
    const double hole = h * 0.3;
    for (double x = x0 + hole; x + hole < x1; x += hole * 2.2) {
        p.drawRect(QRectF(x, top + h * 0.12, hole, hole * 0.7));
        p.drawRect(QRectF(x, top + h - h * 0.12 - hole * 0.7, hole, hole * 0.7));
    }
}

QImage ProgLogo() {
    QImage image(320, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The tape runs from the reel along the bottom, under the name.
    DrawFilmStrip(p, 44, 316, 78, 16);
    QPainterPath lead;
    lead.moveTo(44, 86);
    lead.cubicTo(30, 86, 22, 78, 24, 70);
    p.setPen(QPen(Tape, 16, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lead);
    DrawReel(p, QPointF(46, 44), 40);

    QLinearGradient name(0, 8, 0, 56);
    name.setColorAt(0.0, Ink.lighter(160));
    name.setColorAt(1.0, Ink);
    p.setFont(Face(42, 800));
    p.setPen(QPen(QBrush(name), 1));
    p.drawText(QRectF(92, 2, 226, 52), Qt::AlignLeft | Qt::AlignVCenter, "Reelvault");
    p.setFont(Face(22, 700));
    p.setPen(Reel);
    p.drawText(QRectF(96, 50, 220, 26), Qt::AlignLeft | Qt::AlignVCenter, "V I D E O S");
    return image;
}

QImage MyLogo() {
    QImage image(51, 52, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawFilmStrip(p, 0, 51, 40, 12);
    DrawReel(p, QPointF(25.5, 21), 20);
    // The initials on a silver disc over the hub, so they read at this size.
    p.setBrush(Silver);
    p.setPen(QPen(Ink, 1));
    p.drawEllipse(QPointF(25.5, 21), 11, 11);
    p.setFont(Face(13, 800));
    p.setPen(Ink);
    p.drawText(QRectF(13, 9, 25, 24), Qt::AlignCenter, "RV");
    return image;
}

// The icon on a square of side size: a rounded blue tile, the strip of film across its lower
// part and the reel over it.
void DrawIcon(QPainter& p, double size) {
    p.setRenderHint(QPainter::Antialiasing);
    const double u = size / 256;
    QLinearGradient tile(0, 0, 0, size);
    tile.setColorAt(0.0, Ink.lighter(170));
    tile.setColorAt(1.0, Ink);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8 * u, 8 * u, 240 * u, 240 * u), 44 * u, 44 * u);
    DrawFilmStrip(p, 20 * u, 236 * u, 176 * u, 52 * u);
    DrawReel(p, QPointF(128 * u, 112 * u), 92 * u);
}

// The sizes of the icon theme's PNG icons.
constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool SaveIcons(const QString& dir) {
    for (int size : IconSizes) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        DrawIcon(p, size);
        p.end();
        if (!image.save(dir + QString("/reelvault-%1.png").arg(size))) {
            return false;
        }
    }
    QSvgGenerator svg;
    svg.setFileName(dir + "/reelvault.svg");
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle("Reelvault Videos");
    QPainter p;
    if (!p.begin(&svg)) {
        return false;
    }
    DrawIcon(p, 256);
    return p.end();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_logos DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const bool saved = ProgLogo().save(dir + "/ProgLogo.png") &&
                       MyLogo().save(dir + "/MyLogo.png") && QDir(dir).mkpath("icons") &&
                       SaveIcons(dir + "/icons");
    if (!saved) {
        std::fprintf(stderr, "make_logos: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
