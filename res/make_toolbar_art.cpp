// Draws the toolbar buttons (26 x 25) and the program's icons as PNG files.
// The pictures are committed; draw them again only to change them:
//   cmake -S . -B build -DZELVORA_BUILD_ART=ON && cmake --build build --target toolbar_art
// Text is drawn with a small pixel font of our own so the buttons look the same
// whatever fonts a machine has.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The button canvas size; blank() uses it by default, and every button lambda draws with fixed
// coordinates that only fit inside 26 by 25.
constexpr int kWidth = 26;
constexpr int kHeight = 25;

const QColor kInk(32, 32, 32);
const QColor kRed(220, 30, 30);
const QColor kGreen(20, 170, 40);
const QColor kBlue(30, 70, 220);

// Glyphs five rows high, '#' set; widths vary.
const std::map<char, std::vector<std::string>> kGlyphs = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "###", "..#", "###"}}, {'?', {"##.", "..#", ".#.", "...", ".#."}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'p', {"...", "##.", "#.#", "##.", "#.."}},
    {'o', {"...", ".#.", "#.#", "#.#", ".#."}}, {'t', {".#.", "###", ".#.", ".#.", ".##"}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'l', {"#", "#", "#", "#", "#"}},
    {'c', {"...", ".##", "#..", "#..", ".##"}}, {'a', {"...", "##.", ".##", "#.#", ".##"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}}, {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
};

int textWidth(const std::string& text, int scale)
{
    int w = 0;
    for (char c : text)
        w += int(kGlyphs.at(c)[0].size()) * scale + scale;
    return w - scale;
}

// Draws text with its top row at y, centred on cx.
void pixelText(QImage& image, const std::string& text, int cx, int y, const QColor& colour, int scale = 1)
{
    // Starts half the text width left of cx. For "20" at scale 2 with cx 13, that is 13−7 = 6, so
    // the glyphs cover columns 6–11 and 14–19.
    int x = cx - textWidth(text, scale) / 2;
    for (char c : text) {
        const auto& rows = kGlyphs.at(c);
        // Every glyph in kGlyphs has exactly five rows, so r can run to 5 without checking the row
        // count.
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < int(rows[r].size()); ++col)
                if (rows[r][col] == '#')
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            if (image.rect().contains(x + col * scale + dx, y + r * scale + dy))
                                image.setPixelColor(x + col * scale + dx, y + r * scale + dy, colour);
        // Advances by the same glyph width plus gap that textWidth counts, so the centring
        // computed above matches what is drawn.
        x += int(rows[0].size()) * scale + scale;
    }
}

QImage blank(int w = kWidth, int h = kHeight)
{
    // ARGB32 filled with transparent keeps every pixel a painter leaves alone transparent in the
    // saved PNG.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void spot(QPainter& p, QPointF centre, double radius, const QColor& colour)
{
    // The gradient's centre sits a third of the radius up and left, and its radius is 1.4 times
    // the spot's, giving a highlight. For radius 8 at (12.5, 12), the gradient is centred at about
    // (9.83, 9.33) with radius 11.2.
    QRadialGradient g(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    g.setColorAt(0, colour.lighter(170));
    g.setColorAt(1, colour.darker(120));
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

void sigma(QPainter& p, QRectF box, const QColor& colour)
{
    QPolygonF s;
    // Top right, then top left, then the box centre, then bottom left and bottom right trace a
    // sigma shape.
    s << box.topRight() << box.topLeft() << QPointF(box.center().x(), box.center().y())
      << box.bottomLeft() << box.bottomRight();
    // FlatCap and MiterJoin keep the sigma's ends square and its corners sharp at a 2-pixel width.
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(s);
}

// Outlines a page whose top-right corner is cut off by ear pixels, then draws the two fold lines.
// With ear 0, as the print button uses, the outline is a plain rectangle and the fold lines have
// zero length.
void page(QPainter& p, QRectF r, double ear = 4)
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - ear, r.top());
    path.lineTo(r.right(), r.top() + ear);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - ear, r.top()), QPointF(r.right() - ear, r.top() + ear));
    p.drawLine(QPointF(r.right() - ear, r.top() + ear), QPointF(r.right(), r.top() + ear));
}

void tag(QPainter& p, QPointF at, const QColor& fill)
{
    // A luggage tag pointing left, 9 x 6.
    QPolygonF t;
    // The point at `at` is the tag's tip; the body runs 9 to the right and 3 above and below it.
    t << at << at + QPointF(3, -3) << at + QPointF(9, -3) << at + QPointF(9, 3) << at + QPointF(3, 3);
    p.setPen(QPen(kInk, 1));
    p.setBrush(fill);
    p.drawPolygon(t);
    p.setBrush(kInk);
    // The filled dot sits 3 pixels in from the tip, at the start of the body.
    p.drawEllipse(at + QPointF(3, 0), 0.8, 0.8);
}

using Painter = std::function<void(QImage&)>;

// The QPainter is destroyed when this returns, which ends painting on the image. Callers can then
// write pixels directly, as pixelText does, over a finished drawing.
void withPainter(QImage& image, const std::function<void(QPainter&)>& draw)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Shifting by half a pixel puts integer coordinates at pixel centres, so 1-pixel pens land on
    // whole pixels instead of blurring across two.
    p.translate(0.5, 0.5);
    draw(p);
}

void fraction(QImage& image, const std::string& top, const std::string& bottom)
{
    // At scale 2, the top number fills rows 1–10, the rule sits on row 12, and the bottom number
    // fills rows 14–23, all inside the 25-row canvas.
    pixelText(image, top, 13, 1, kInk, 2);
    // The rule runs from column 4 to 21, wider than two scale-2 digits, which are 14 pixels wide.
    for (int x = 4; x < 22; ++x)
        image.setPixelColor(x, 12, kInk);
    pixelText(image, bottom, 13, 14, kInk, 2);
}

void spotWord(QImage& image, const std::function<void(QPainter&)>& above)
{
    // The caller's drawing is painted first, and then the word is written on rows 19–23 at scale
    // 1, so drawings must stay above row 19. "Spot" is 15 wide and starts at column 6.
    withPainter(image, above);
    pixelText(image, "Spot", 13, 19, kInk);
}

void colocalWord(QImage& image, const std::function<void(QPainter&)>& above)
{
    withPainter(image, above);
    // "Colocal" is 23 pixels wide at scale 1, so centred on 13 it spans columns 2–24 and only just
    // fits the 26-pixel width.
    pixelText(image, "Colocal", 13, 19, kInk);
}

void bigA(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // Two legs meet at the apex (12.5, 2), and the crossbar is drawn at y 11.
    p.drawPolyline(QPolygonF() << QPointF(7, 16) << QPointF(12.5, 2) << QPointF(18, 16));
    p.drawLine(QPointF(9, 11), QPointF(16, 11));
}

// The list is built once, on first call. Each name becomes a PNG file name in main, and each
// painter draws onto a fresh transparent 26 by 25 image.
const std::vector<std::pair<const char*, Painter>>& buttons()
{
    static const std::vector<std::pair<const char*, Painter>> list = {
        {"file_new", [](QImage& i) { withPainter(i, [](QPainter& p) { page(p, QRectF(6, 2, 13, 19), 5); }); }},
        {"file_open",
         [](QImage& i) {
             withPainter(i, [](QPainter& p) {
                 p.setPen(QPen(QColor(120, 90, 10), 1));
                 p.setBrush(QColor(240, 200, 70));
                 p.drawPolygon(QPolygonF() << QPointF(3, 6) << QPointF(9, 6) << QPointF(11, 8)
                                           << QPointF(19, 8) << QPointF(19, 20) << QPointF(3, 20));
                 p.setBrush(QColor(250, 225, 120));
                 p.drawPolygon(QPolygonF() << QPointF(6, 12) << QPointF(23, 12) << QPointF(19, 20)
                                           << QPointF(3, 20));
             });
         }},
        {"file_save",
         [](QImage& i) {
             withPainter(i, [](QPainter& p) {
                 p.setPen(QPen(QColor(10, 20, 70), 1));
                 p.setBrush(QColor(40, 70, 150));
                 p.drawRect(QRectF(4, 3, 17, 18));
                 p.setBrush(Qt::white);
                 p.drawRect(QRectF(7, 3, 11, 7));
                 p.setBrush(QColor(190, 190, 200));
                 p.drawRect(QRectF(8, 14, 9, 7));
                 p.fillRect(QRectF(13, 15, 2, 5), QColor(40, 70, 150));
             });
         }},
        {"edit_cut",
         [](QImage& i) {
             withPainter(i, [](QPainter& p) {
                 p.setPen(QPen(QColor(110, 110, 120), 2));
                 p.drawLine(QPointF(9, 2), QPointF(16, 15));
                 p.drawLine(QPointF(17, 2), QPointF(10, 15));
                 p.setPen(QPen(kInk, 2));
                 p.setBrush(Qt::NoBrush);
                 p.drawEllipse(QPointF(8, 18), 3.5, 3.5);
                 p.drawEllipse(QPointF(18, 18), 3.5, 3.5);
             });
         }},
        {"edit_copy",
         [](QImage& i) {
             withPainter(i, [](QPainter& p) {
                 page(p, QRectF(3, 2, 11, 14), 3);
                 page(p, QRectF(11, 8, 11, 14), 3);
                 p.setPen(QPen(QColor(120, 120, 160), 1));
                 for (int y = 12; y <= 19; y += 2)
                     p.drawLine(QPointF(13, y), QPointF(20, y));
             });
         }},
        {"edit_paste",
         [](QImage& i) {
             withPainter(i, [](QPainter& p) {
                 p.setPen(QPen(QColor(90, 60, 20), 1));
                 p.setBrush(QColor(180, 130, 60));
                 p.drawRoundedRect(QRectF(3, 3, 15, 19), 2, 2);
                 p.setBrush(QColor(200, 200, 200));
                 p.drawRect(QRectF(7, 1, 7, 4));
                 page(p, QRectF(11, 9, 11, 14), 3);
             });
         }},
        {"print",
         [](QImage& i) {
             withPainter(i, [](QPainter& p) {
                 page(p, QRectF(7, 2, 11, 9), 0);
                 p.setPen(QPen(kInk, 1));
                 p.setBrush(QColor(170, 170, 180));
                 p.drawRoundedRect(QRectF(2, 10, 21, 9), 2, 2);
                 p.setBrush(Qt::white);
                 p.drawRect(QRectF(6, 16, 13, 6));
                 p.fillRect(QRectF(18, 12, 2, 2), kGreen);
             });
         }},
        {"app_about",
         [](QImage& i) {
             withPainter(i, [](QPainter& p) {
                 p.setPen(QPen(QColor(20, 40, 120), 1));
                 p.setBrush(kBlue);
                 p.drawEllipse(QPointF(12.5, 12), 10, 10);
             });
             // The "?" is written after the circle's painter has finished, so it lies on top. At
             // scale 2 it is 6 wide, spans columns 10–15 and rows 7–16, and is centred on the
             // circle.
             pixelText(i, "?", 13, 7, Qt::white, 2);
         }},
        {"context_help",
         [](QImage& i) {
             withPainter(i, [](QPainter& p) {
                 p.setPen(QPen(kInk, 1));
                 p.setBrush(Qt::white);
                 p.drawPolygon(QPolygonF() << QPointF(3, 2) << QPointF(3, 18) << QPointF(7, 14)
                                           << QPointF(10, 21) << QPointF(12, 20) << QPointF(9, 13)
                                           << QPointF(14, 13));
             });
             // The question mark is placed to the upper right of the arrow pointer, at x 16–21 and
             // rows 5–14.
             pixelText(i, "?", 19, 5, kBlue, 2);
         }},
        {"turn_on_red", [](QImage& i) { withPainter(i, [](QPainter& p) { spot(p, QPointF(12.5, 12), 8, kRed); }); }},
        {"turn_on_green", [](QImage& i) { withPainter(i, [](QPainter& p) { spot(p, QPointF(12.5, 12), 8, kGreen); }); }},
        {"turn_on_blue", [](QImage& i) { withPainter(i, [](QPainter& p) { spot(p, QPointF(12.5, 12), 8, kBlue); }); }},
        {"top5_bot20", [](QImage& i) { fraction(i, "5", "20"); }},
        {"top5_bot40", [](QImage& i) { fraction(i, "5", "40"); }},
        {"top20_bot20", [](QImage& i) { fraction(i, "20", "20"); }},
        {"top20_bot40", [](QImage& i) { fraction(i, "20", "40"); }},
        {"top40_bot40", [](QImage& i) { fraction(i, "40", "40"); }},
        {"spot_intensity",
         [](QImage& i) {
             spotWord(i, [](QPainter& p) {
                 p.fillRect(QRectF(11, 2, 3, 14), kInk);
                 p.fillRect(QRectF(8, 2, 9, 2), kInk);
                 p.fillRect(QRectF(8, 14, 9, 2), kInk);
             });
         }},
        {"spot_area", [](QImage& i) { spotWord(i, [](QPainter& p) { bigA(p, kInk); }); }},
        {"spot_integrate",
         [](QImage& i) { spotWord(i, [](QPainter& p) { sigma(p, QRectF(7, 2, 12, 13), kInk); }); }},
        {"set_spot_thresholds",
         [](QImage& i) {
             spotWord(i, [](QPainter& p) {
                 p.setPen(QPen(kInk, 2));
                 p.drawLine(QPointF(12.5, 4), QPointF(12.5, 14));
                 p.setPen(Qt::NoPen);
                 p.setBrush(kInk);
                 // The two triangles are arrowheads on the ends of the shaft, pointing up and
                 // down; the pen is turned off so only their fill shows.
                 p.drawPolygon(QPolygonF() << QPointF(12.5, 0.5) << QPointF(17, 6) << QPointF(8, 6));
                 p.drawPolygon(QPolygonF() << QPointF(12.5, 17.5) << QPointF(17, 12) << QPointF(8, 12));
             });
         }},
        {"colocal_area", [](QImage& i) { colocalWord(i, [](QPainter& p) { bigA(p, kInk); }); }},
        {"colocal_red",
         [](QImage& i) { colocalWord(i, [](QPainter& p) { sigma(p, QRectF(7, 2, 12, 13), kRed); }); }},
        {"colocal_green",
         [](QImage& i) { colocalWord(i, [](QPainter& p) { sigma(p, QRectF(7, 2, 12, 13), kGreen); }); }},
        {"write_data",
         [](QImage& i) {
             withPainter(i, [](QPainter& p) {
                 // The tall page leaves its top rows free for the text and its lower rows free for
                 // the grid.
                 page(p, QRectF(4, 1, 17, 22), 5);
                 p.setPen(QPen(QColor(140, 170, 140), 1));
                 for (int y = 14; y <= 20; y += 3)
                     p.drawLine(QPointF(6, y), QPointF(19, y));
                 p.drawLine(QPointF(12, 13), QPointF(12, 21));
             });
             // "DAT" is 11 wide at scale 1 and centred on 12, so it spans columns 7–17 on rows
             // 6–10, above the grid lines that start at row 14.
             pixelText(i, "DAT", 12, 6, kGreen.darker(130));
         }},
        {"nuclei_tag",
         [](QImage& i) {
             withPainter(i, [](QPainter& p) {
                 QPolygonF t;
                 // The same left-pointing tag shape as tag(), but stretched to fill most of the
                 // button so a number fits inside.
                 t << QPointF(2, 12) << QPointF(8, 5) << QPointF(23, 5) << QPointF(23, 19) << QPointF(8, 19);
                 p.setPen(QPen(kInk, 1));
                 p.setBrush(QColor(250, 235, 150));
                 p.drawPolygon(t);
                 p.setBrush(Qt::white);
                 p.drawEllipse(QPointF(7.5, 12), 1.5, 1.5);
             });
             // The scale-2 "1" is centred on column 16, in the body of the tag to the right of the
             // hole.
             pixelText(i, "1", 16, 7, kInk, 2);
         }},
        {"zoom",
         [](QImage& i) {
             withPainter(i, [](QPainter& p) {
                 // The thick handle is drawn before the lens, so the lens covers the handle's
                 // inner end.
                 p.setPen(QPen(QColor(90, 60, 30), 4, Qt::SolidLine, Qt::RoundCap));
                 p.drawLine(QPointF(15, 15), QPointF(22, 22));
                 p.setPen(QPen(kInk, 2));
                 p.setBrush(QColor(200, 230, 255));
                 p.drawEllipse(QPointF(10, 10), 7, 7);
             });
         }},
        {"show_double_positive",
         [](QImage& i) {
             withPainter(i, [](QPainter& p) {
                 spot(p, QPointF(7, 8), 5, kRed);
                 spot(p, QPointF(17, 8), 5, kGreen);
                 // Both spots are drawn before the tag, whose body runs from x 8 to 17 on rows
                 // 16–22, below them.
                 tag(p, QPointF(8, 19), Qt::white);
             });
         }},
        {"tag_green_positive",
         [](QImage& i) {
             withPainter(i, [](QPainter& p) {
                 spot(p, QPointF(10, 9), 6.5, kGreen);
                 tag(p, QPointF(13, 19), Qt::white);
             });
         }},
        {"tag_red_positive",
         [](QImage& i) {
             withPainter(i, [](QPainter& p) {
                 spot(p, QPointF(10, 9), 6.5, kRed);
                 tag(p, QPointF(13, 19), Qt::white);
             });
         }},
    };
    return list;
}

// The program's icon: a DNA-stained nucleus with a red and a green probe spot.
QImage nucleusIcon(bool onPage)
{
    // The program icons are 32 by 32. onPage draws a page behind the nucleus and shrinks the
    // nucleus and spots to fit on it.
    QImage image = blank(32, 32);
    withPainter(image, [onPage](QPainter& p) {
        if (onPage)
            page(p, QRectF(3, 1, 25, 29), 7);
        const double r = onPage ? 9 : 13;
        // The gradient centre (14, 14) is up and left of the ellipse centre (15.5, 16), lighting
        // the nucleus from the upper left, as spot() does.
        QRadialGradient g(QPointF(14, 14), r * 1.3);
        g.setColorAt(0, QColor(120, 150, 255));
        g.setColorAt(1, QColor(20, 40, 170));
        p.setPen(QPen(QColor(10, 20, 90), 1));
        p.setBrush(g);
        // Squashing the height to 0.85 of the width makes the nucleus oval, not round.
        p.drawEllipse(QPointF(15.5, 16), r, r * 0.85);
        spot(p, QPointF(11, 13), onPage ? 2.5 : 3.5, kRed);
        spot(p, QPointF(19, 19), onPage ? 2.5 : 3.5, kGreen);
    });
    return image;
}

}  // namespace

int main(int argc, char* argv[])
{
    // The output folder is the first argument, or the current directory if none is given; it must
    // already exist for the saves to succeed.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    bool ok = true;
    for (const auto& [name, draw] : buttons()) {
        QImage image = blank();
        draw(image);
        // Putting save first means every picture is still attempted after a failure; `ok &&
        // save(...)` would short-circuit and skip the remaining saves.
        ok = image.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")) && ok;
    }
    // The two icons are written after the buttons under fixed names, the plain one and the one
    // drawn on a page.
    ok = nucleusIcon(false).save(folder + QStringLiteral("/zelvora.png")) && ok;
    ok = nucleusIcon(true).save(folder + QStringLiteral("/document.png")) && ok;
    if (!ok)
        std::fprintf(stderr, "could not write every picture to %s\n", qPrintable(folder));
    // The exit status is 1 if any picture failed to save, and 0 only when all of them were
    // written.
    return ok ? 0 : 1;
}
