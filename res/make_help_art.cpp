// Draws the four pictures of the help dialogs (DNA threshold, Top - Bottom method,
// spot analysis, colocalization) as PNG files. The pictures are committed; draw them
// again only to change them:
//   cmake -S . -B build -DZELVORA_BUILD_ART=ON && cmake --build build --target help_art
// Text is set in DejaVu Sans, which every Debian system with fontconfig has, so the
// pictures come out the same on any such machine. The program checks that every text
// block and figure lies inside its picture and that none overlaps another, and fails
// when one does.

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

// main refuses to draw when this family does not resolve, and every font here is made from it, so
// text widths, and with them the overlap checks, are the same on each machine.
const QString kFamily = QStringLiteral("DejaVu Sans");
// kBodyPx is the default font of every rich-text block, and kLabelPx the default of figure labels.
constexpr int kBodyPx = 15;
constexpr int kLabelPx = 13;

const QColor kInk(0, 0, 0);
const QColor kBlueKey(25, 70, 210);
const QColor kRedKey(200, 25, 25);
const QColor kGreenKey(10, 130, 40);
const QColor kGoldKey(170, 105, 0);    // "double positive": red and green make yellow
const QColor kOrangeKey(215, 100, 0);  // local threshold
const QColor kPurpleKey(135, 40, 175); // global threshold
const QColor kGreyKey(100, 100, 100);
const QColor kEdgeYellow(255, 255, 0);  // the program's edge colour

// Each colour class repeats a constant above in hex: .blue #1946d2 is kBlueKey (25, 70, 210), and
// .yellow is kEdgeYellow as a background. A colour changed in one place must change in the other.
const char* const kCss =
    "body { color: #000000; }"
    ".blue { color: #1946d2; } .red { color: #c81919; } .green { color: #0a8228; }"
    ".gold { color: #aa6900; } .orange { color: #d76400; } .purple { color: #8728af; }"
    ".grey { color: #646464; } .yellow { background-color: #ffff00; }"
    "h1 { font-size: 22px; font-weight: bold; margin: 0px; }"
    "p { margin-top: 0px; margin-bottom: 5px; }"
    "td { padding: 1px 6px 1px 0px; }";

// Pixel sizes rather than point sizes keep the text the same size in the picture whatever the
// screen's resolution.
QFont font(int pixels, bool bold = false)
{
    QFont f(kFamily);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// One picture under construction: every text block and figure claims its rectangle,
// so a layout that runs off the picture or over another part is caught here.
class Canvas {
public:
    Canvas(QString name, int width, int height)
        : name_(std::move(name)), image_(width, height, QImage::Format_RGB32)
    {
        // RGB32 has no alpha, so the white fill is the background under every part.
        image_.fill(Qt::white);
    }

    QImage& image() { return image_; }
    [[nodiscard]] bool ok() const { return ok_; }

    // A box off the picture is reported and not recorded. An overlapping box is reported once for
    // each box it meets and is still recorded, so later parts are checked against it too. Drawing
    // goes on either way.
    void claim(const QString& what, const QRectF& box)
    {
        if (!QRectF(image_.rect()).contains(box)) {
            fail(QStringLiteral("%1 runs off the picture").arg(what));
            return;
        }
        for (const auto& [other, taken] : claimed_)
            if (taken.intersects(box))
                fail(QStringLiteral("%1 overlaps %2").arg(what, other));
        claimed_.emplace_back(what, box);
    }

    void fail(const QString& why)
    {
        // Failures only log and clear ok_; the picture is still finished and saved, so one run
        // lists every problem and the result can be looked at.
        std::fprintf(stderr, "%s: %s\n", qPrintable(name_), qPrintable(why));
        ok_ = false;
    }

    // Rich text set to width; returns the bottom edge of the block.
    qreal text(const QString& what, QPointF at, qreal width, const QString& html,
               const std::vector<std::pair<QString, QImage>>& pictures = {})
    {
        return setText(what, at, width, html, pictures, 0);
    }

    // The same, set off in a shaded box with padding round the text.
    qreal boxedText(const QString& what, QPointF at, qreal width, const QString& html, qreal padding)
    {
        return setText(what, at, width, html, {}, padding);
    }

    // A figure drawn into its own box: nothing it draws can spill over its neighbours.
    void figure(const QString& what, const QRectF& box, const std::function<void(QPainter&, Canvas&)>& draw)
    {
        // Claimed in picture coordinates. The callback draws in figure coordinates, with (0, 0) at
        // the box's top left, and is clipped to the box because part is only box-sized; toSize
        // rounds a fractional size.
        claim(what, box);
        QImage part(box.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::transparent);
        {
            QPainter p(&part);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            // label() checks against these, so labels are only checked meaningfully inside a
            // figure's callback. Clearing figureLabels_ keeps labels of different figures from
            // being compared.
            figureSize_ = part.size();
            figureName_ = what;
            figureLabels_.clear();
            draw(p, *this);
        }
        // The inner painter on part has ended at the closing brace above, before part is drawn
        // onto image_.
        QPainter p(&image_);
        p.drawImage(box.topLeft(), part);
    }

    // A label inside the current figure, placed by one of its corners or its centre.
    void label(QPainter& p, QPointF at, const QString& text, const QColor& colour, Qt::Alignment align,
               int pixels = kLabelPx, bool bold = false)
    {
        // The box is exactly the text's advance by the font's line height, and at is the corner or
        // centre chosen by align. For example, at (100, 50) with AlignHCenter | AlignTop and a 40
        // px wide text puts the box at left 80, top 50.
        const QFont f = font(pixels, bold);
        const QFontMetricsF m(f);
        QRectF box(QPointF(0, 0), QSizeF(m.horizontalAdvance(text), m.height()));
        if (align & Qt::AlignRight)
            box.moveRight(at.x());
        else if (align & Qt::AlignHCenter)
            box.moveLeft(at.x() - box.width() / 2);
        else
            box.moveLeft(at.x());
        if (align & Qt::AlignBottom)
            box.moveBottom(at.y());
        else if (align & Qt::AlignVCenter)
            box.moveTop(at.y() - box.height() / 2);
        else
            box.moveTop(at.y());
        // Checked against the figure, not the picture, because the painter works in figure
        // coordinates; figure() has already claimed the whole figure on the canvas.
        if (!QRectF(QPointF(0, 0), QSizeF(figureSize_)).contains(box))
            fail(QStringLiteral("label \"%1\" runs off %2").arg(text, figureName_));
        for (const auto& [other, taken] : figureLabels_)
            if (taken.intersects(box))
                fail(QStringLiteral("label \"%1\" overlaps \"%2\" in %3").arg(text, other, figureName_));
        figureLabels_.emplace_back(text, box);
        p.setFont(f);
        p.setPen(colour);
        // Centred in a box of its own size, the text fills exactly the box that was checked.
        p.drawText(box, Qt::AlignCenter, text);
    }

    void save(const QString& path)
    {
        // A thin frame sets the picture off from the dialog's face.
        QPainter p(&image_);
        // The frame is drawn last, over everything. Adjusting by -1 puts its right and bottom
        // edges on the last pixel column and row rather than just outside.
        p.setPen(QColor(160, 160, 160));
        p.drawRect(QRectF(image_.rect()).adjusted(0, 0, -1, -1));
        // The painter must end before the image is saved.
        p.end();
        if (!image_.save(path, "PNG", 0))  // 0: smallest file
            fail(QStringLiteral("cannot write %1").arg(path));
    }

private:
    qreal setText(const QString& what, QPointF at, qreal width, const QString& html,
                  const std::vector<std::pair<QString, QImage>>& pictures, qreal padding)
    {
        // A fresh document for each block, so no style or resource carries over between blocks.
        QTextDocument doc;
        doc.setDefaultFont(font(kBodyPx));
        doc.setDefaultStyleSheet(QString::fromLatin1(kCss));
        // With no margin the text starts exactly at at, so the claimed box is where the text is.
        doc.setDocumentMargin(0);
        // Each picture is registered under its key, so an img in the HTML whose src is "mouse"
        // shows the image given with that key.
        for (const auto& [key, picture] : pictures)
            doc.addResource(QTextDocument::ImageResource, QUrl(key), picture);
        doc.setHtml(QStringLiteral("<body>%1</body>").arg(html));
        // Padding comes off both sides, so a boxed block's text fits inside the box width.
        doc.setTextWidth(width - 2 * padding);
        // idealWidth is the widest line actually set, so a plain block claims only what its text
        // uses, not the whole width it was given.
        const QSizeF size(doc.idealWidth(), doc.size().height());
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // A boxed block claims the full width plus padding above and below. Its rectangle is inset
        // by half a pixel so the 1 px line lands on whole pixels.
        if (padding > 0) {
            const QRectF box(at, QSizeF(width, size.height() + 2 * padding));
            claim(what, box);
            p.setPen(QPen(QColor(150, 150, 150), 1));
            p.setBrush(QColor(246, 246, 250));
            p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
            at += QPointF(padding, padding);
        } else {
            claim(what, QRectF(at, size));
        }
        p.translate(at);
        doc.drawContents(&p, QRectF(QPointF(0, 0), size));
        // Both cases give the block's bottom edge. With padding 18, at.y 100 and text 80 high, the
        // box spans 100 to 216; at moves to 118, and 118 + 80 + 18 is 216.
        return at.y() + size.height() + padding;
    }

    QString name_;
    QImage image_;
    bool ok_ = true;
    // Every text block and figure placed so far, in picture coordinates.
    std::vector<std::pair<QString, QRectF>> claimed_;
    QSize figureSize_;
    QString figureName_;
    // The labels of the figure being drawn, in that figure's coordinates.
    std::vector<std::pair<QString, QRectF>> figureLabels_;
};

void arrowHead(QPainter& p, QPointF tip, QPointF from, const QColor& colour, qreal size = 8)
{
    // u is the unit vector from from to tip and n its normal. The head is a triangle whose base
    // lies size back from the tip and is 0.9 × size wide, 7.2 px for size 8. from must differ from
    // tip, else len is zero.
    const QPointF d = tip - from;
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    QPolygonF head;
    head << tip << tip - u * size + n * size * 0.45 << tip - u * size - n * size * 0.45;
    // The painter is left with no pen and a filled brush, so callers set their own pen before
    // drawing again.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, bool bothEnds = false, qreal width = 1.5)
{
    // The shaft runs all the way to the tip, under the head drawn after it.
    p.setPen(QPen(colour, width));
    p.drawLine(from, to);
    arrowHead(p, to, from, colour);
    if (bothEnds)
        arrowHead(p, from, to, colour);
}

// ---------------------------------------------------------------------------------
// The two small pictures of the threshold dialogs: a mouse with its wheel and a
// keyboard with the up and down arrow keys.

QImage mouseIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn in a 48-unit square scaled to size, so every coordinate below is in those units.
    p.scale(size / 48.0, size / 48.0);
    // Cable.
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath cable;
    cable.moveTo(24, 9);
    cable.cubicTo(24, 4, 31, 5, 33, 1);
    p.drawPath(cable);
    // Body.
    const QRectF body(12, 9, 24, 36);
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(235, 235, 240));
    p.drawRoundedRect(body, 12, 12);
    p.drawLine(QPointF(12.5, 24), QPointF(35.5, 24));
    p.drawLine(QPointF(24, 9), QPointF(24, 24));
    // Wheel, with arrows that say it turns.
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kBlueKey);
    p.drawRoundedRect(QRectF(21.5, 12, 5, 10), 2.5, 2.5);
    // Two red heads, one above and one below the wheel's column, point away from it.
    arrowHead(p, QPointF(41, 10), QPointF(41, 16), kRedKey, 6);
    arrowHead(p, QPointF(41, 26), QPointF(41, 20), kRedKey, 6);
    return icon;
}

QImage keysIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // The same 48-unit design square as the mouse.
    p.scale(size / 48.0, size / 48.0);
    // The keyboard's case with two rows of plain keys.
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(235, 235, 240));
    p.drawRoundedRect(QRectF(1.5, 8, 45, 34), 3, 3);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    // Five plain keys, 6.5 wide and 8.5 apart, fill the top row.
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(4 + i * 8.5, 11, 6.5, 6));
    p.drawRect(QRectF(4, 20, 10, 6));
    p.drawRect(QRectF(4, 29, 10, 10));
    // The arrow keys: up above down, both marked.
    const auto key = [&](QRectF r, bool up) {
        p.setPen(QPen(kInk, 1.4));
        p.setBrush(Qt::white);
        p.drawRoundedRect(r, 1.5, 1.5);
        const QPointF c = r.center();
        QPolygonF t;
        if (up)
            t << c + QPointF(0, -3.5) << c + QPointF(-4, 2.5) << c + QPointF(4, 2.5);
        else
            t << c + QPointF(0, 3.5) << c + QPointF(-4, -2.5) << c + QPointF(4, -2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kRedKey);
        p.drawPolygon(t);
    };
    // The up key sits directly over the down key, 1 unit apart.
    key(QRectF(26, 20, 11, 9.5), true);
    key(QRectF(26, 30.5, 11, 9.5), false);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(16.5, 31, 8, 8));
    p.drawRect(QRectF(38.5, 31, 6, 8));
    return icon;
}

// ---------------------------------------------------------------------------------
// Synthetic DNA images: a smooth intensity field shown in blue, with the pixels at or
// above a threshold that touch one below it (the vertices) painted in the edge colour.

using Field = std::function<double(double, double)>;

QImage dnaImage(int width, int height, const Field& field, double threshold, int zoom)
{
    // A fixed seed gives the same noise on each run, so the pictures come out identical.
    std::mt19937 noise(7);
    std::vector<double> v(std::size_t(width) * std::size_t(height));
    // noise() % 13 - 6 adds -6 to +6, and the +12 lifts the field off black. A field of 100 with a
    // draw of 3 gives 100 + 3 - 6 + 12 = 109, clamped to 0..255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            v[std::size_t(y) * width + x] =
                std::clamp(field(x, y) + double(noise() % 13) - 6.0 + 12.0, 0.0, 255.0);
    const auto at = [&](int x, int y) { return v[std::size_t(y) * width + x]; };
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double value = at(x, y);
            bool vertex = false;
            // A vertex needs a 4-neighbour below the threshold inside the image. Nothing outside
            // the image is counted, so a bright pixel on the border is not a vertex for that
            // alone.
            if (value >= threshold) {
                const int nx[4] = {x - 1, x + 1, x, x};
                const int ny[4] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k)
                    if (nx[k] >= 0 && ny[k] >= 0 && nx[k] < width && ny[k] < height && at(nx[k], ny[k]) < threshold)
                        vertex = true;
            }
            // The blue channel carries the value, truncated; vertices replace it with the edge
            // colour.
            image.setPixelColor(x, y, vertex ? kEdgeYellow : QColor(0, 0, int(value)));
        }
    // Fast scaling repeats pixels, so each pixel becomes a sharp zoom-by-zoom block.
    return image.scaled(width * zoom, height * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

double blob(double x, double y, double cx, double cy, double rx, double ry, double power)
{
    // d is the distance from the centre in units of the radii, 1 on the ellipse. exp(-d^power) is
    // 1 at the centre and about 0.37 on the ellipse; a power of 4 gives a flat top with a steep
    // edge, and 2 gives a plain bell.
    const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
    return std::exp(-std::pow(d, power));
}

// Two nuclei that touch: where they meet the sum dips to about 120.
double touchingNuclei(double x, double y)
{
    // Worked: at x 42, y 29.5, between the centres, the two terms come to about 74 and 52, about
    // 126 together. With dnaImage's +12 and noise, the gap lies between 60 and 150, the thresholds
    // of the two panels.
    return 205 * blob(x, y, 26, 31, 16, 15, 4) + 195 * blob(x, y, 58, 28, 15, 16, 4);
}

// A nucleus whose middle is dim: a ring above the threshold around a hole below it.
double hollowNucleus(double x, double y)
{
    // Worked: at the centre (42, 29) the outer term is 215 and the inner one about 150 × 0.94 =
    // 141, leaving about 75. With dnaImage's +12 and noise, the hole sits between 60 and 120, the
    // thresholds of the two panels.
    return 215 * blob(x, y, 42, 29, 25, 21, 4) - 150 * blob(x, y, 44, 30, 9, 8, 2);
}

// A few panels of one example, each with its caption below.
void examplePanels(QPainter& p, Canvas& canvas, const std::vector<std::pair<QImage, QString>>& panels,
                   qreal gap)
{
    qreal x = 0;
    for (const auto& [image, caption] : panels) {
        // Panels run left to right from x 0, and each frame sits just outside its image.
        p.drawImage(QPointF(x, 0), image);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(x - 0.5, -0.5, image.width() + 1, image.height() + 1).adjusted(0.5, 0.5, 0, 0));
        const QStringList lines = caption.split(QLatin1Char('\n'));
        // Caption lines go 3 px below the image and 16 px apart. With 120 px images (84 × 60 at
        // zoom 2) they start at 123 and 139, and label() fails if they run past the 160 px figure.
        for (int i = 0; i < lines.size(); ++i)
            canvas.label(p, QPointF(x + image.width() / 2.0, image.height() + 3 + i * 16), lines[i], kInk,
                         Qt::AlignHCenter | Qt::AlignTop);
        x += image.width() + gap;
    }
}

// A little grid of pixels: blue above the threshold, dark below, vertices yellow.
void vertexGrid(QPainter& p, Canvas& canvas)
{
    constexpr int kCols = 10;
    constexpr int kRows = 7;
    constexpr qreal kCell = 17;
    // The field is sampled at whole cell coordinates, one sample per cell.
    const Field field = [](double x, double y) { return 230 * blob(x, y, 4.6, 3.0, 3.6, 2.7, 3); };
    const double threshold = 100;
    // Cells off the grid count as below the threshold, so, unlike in dnaImage, a bright cell on
    // the grid's edge would be a vertex.
    const auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kCols && y < kRows && field(x, y) >= threshold;
    };
    const QPointF origin(4, 4);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x) {
            QColor fill(10, 10, 40);
            if (inside(x, y)) {
                const bool vertex = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                fill = vertex ? kEdgeYellow : QColor(40, 70, 235);
            }
            p.setPen(QPen(QColor(150, 150, 150), 1));
            p.setBrush(fill);
            p.drawRect(QRectF(origin.x() + x * kCell, origin.y() + y * kCell, kCell, kCell));
        }
    // The grid ends at 4 + 7 × 17 = 123, so the legend starts at 131 with rows 18 px apart.
    const qreal legendY = origin.y() + kRows * kCell + 8;
    const auto key = [&](qreal y, const QColor& fill, const QString& text) {
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.setBrush(fill);
        p.drawRect(QRectF(origin.x(), y + 2, 13, 13));
        canvas.label(p, QPointF(origin.x() + 19, y), text, kInk, Qt::AlignLeft | Qt::AlignTop);
    };
    key(legendY, kEdgeYellow, QStringLiteral("vertex"));
    key(legendY + 18, QColor(40, 70, 235), QStringLiteral("at or above the threshold"));
    key(legendY + 36, QColor(10, 10, 40), QStringLiteral("below the threshold"));
}

bool drawDnaThreshold(const QString& path)
{
    // Layout runs top to bottom: each text call returns its bottom edge, and y moves past the
    // lower of a text and the figure beside it before the next row.
    Canvas c(QStringLiteral("DNA threshold"), 811, 596);
    const qreal left = 22;
    qreal y = c.text(QStringLiteral("title"), QPointF(left, 14), 760,
                     QStringLiteral("<h1>About Setting <span class=\"blue\">DNA Threshold</span></h1>"));
    y += 12;
    // The keys are the names the HTML's img tags use as src.
    const std::vector<std::pair<QString, QImage>> icons = {{QStringLiteral("mouse"), mouseIcon(48)},
                                                           {QStringLiteral("keys"), keysIcon(48)}};
    // The column ends at 552, 33 px short of the vertex grid at 585.
    const qreal aBottom = c.text(
        QStringLiteral("(A)"), QPointF(left, y), 530,
        QStringLiteral(
            "<p><b>(A) In general:</b></p>"
            "<p><b>a.</b> The <span class=\"blue\"><b>blue threshold</b></span> separates the nuclei from "
            "their background. When an image is first read in, you are asked to set the "
            "<span class=\"blue\">DNA threshold</span> with the mouse wheel "
            "<img src=\"mouse\" width=\"48\" height=\"48\" style=\"vertical-align: middle\"> or the "
            "<b>UP/DOWN</b> keys "
            "<img src=\"keys\" width=\"48\" height=\"48\" style=\"vertical-align: middle\">.</p>"
            "<p><b>b.</b> A <b>vertex</b> is a pixel at or above the blue threshold with a neighbour "
            "below it. Vertices are drawn in <span class=\"yellow\">&nbsp;yellow&nbsp;</span> "
            "(the edge colour).</p>"),
        icons);
    c.figure(QStringLiteral("vertex grid"), QRectF(585, y + 4, 205, 190),
             [](QPainter& p, Canvas& canvas) { vertexGrid(p, canvas); });
    // The next row starts 14 px below the lower of the text column and the figure, which ends at y
    // + 4 + 190.
    y = std::max(aBottom, y + 4 + 190) + 14;
    y = c.text(QStringLiteral("(B)"), QPointF(left, y), 765,
               QStringLiteral(
                   "<p><b>(B) In practice:</b> Zelvora marks out all nuclei by the given "
                   "<span class=\"blue\">DNA threshold</span>. Two situations need attention:</p>"
                   "<table style=\"margin-top: 6px\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                   "<td width=\"378\"><b>a. Connecting nuclei:</b> two or more nuclei touch and are marked "
                   "out as one. A <span class=\"blue\"><b>higher</b> threshold</span> may separate them.</td>"
                   "<td width=\"12\"></td>"
                   "<td><b>b. Donut hole:</b> an enclosed area below the threshold inside a nucleus. A "
                   "<span class=\"blue\"><b>lower</b> threshold</span> or the option "
                   "<i>Exclude Donut Holes from calculation</i> may deal with it.</td>"
                   "</tr></table>"));
    y += 10;
    // Panels of 84 × 60 at zoom 2 are 168 × 120, and two with an 18 px gap make 354 px, inside
    // each 370 px figure.
    constexpr int kZoom = 2;
    const Field touching = [](double x, double yy) { return touchingNuclei(x, yy); };
    const Field hollow = [](double x, double yy) { return hollowNucleus(x, yy); };
    // The two figures span 22 to 392 and 412 to 782, 20 px apart.
    c.figure(QStringLiteral("connecting nuclei"), QRectF(left, y, 370, 160), [&](QPainter& p, Canvas& canvas) {
        examplePanels(p, canvas,
                      {{dnaImage(84, 60, touching, 60, kZoom), QStringLiteral("threshold 60:\none outline round both")},
                       {dnaImage(84, 60, touching, 150, kZoom), QStringLiteral("threshold 150:\ntwo nuclei")}},
                      18);
    });
    c.figure(QStringLiteral("donut hole"), QRectF(left + 390, y, 370, 160), [&](QPainter& p, Canvas& canvas) {
        examplePanels(p, canvas,
                      {{dnaImage(84, 60, hollow, 120, kZoom), QStringLiteral("threshold 120:\na hole inside")},
                       {dnaImage(84, 60, hollow, 60, kZoom), QStringLiteral("threshold 60:\nno hole")}},
                      18);
    });
    // Saved whether or not a check failed; the return value reports it.
    c.save(path);
    return c.ok();
}

// ---------------------------------------------------------------------------------
// Histograms.

using Histogram = std::array<double, 256>;

Histogram makeHistogram(const std::function<double(double)>& shape)
{
    Histogram h{};
    // Bin i holds the shape's value at i, so each bin stands for one intensity.
    for (int i = 0; i < 256; ++i)
        h[std::size_t(i)] = shape(i);
    return h;
}

// The first bin past the lowest share of the pixels, counted from the bottom.
int bottomEnd(const Histogram& h, double share)
{
    // Returns one past the bin where the running count reaches share of the total, so bins [0,
    // result) hold at least that share. With share 0.2, the red region of the Top - Bottom figure
    // is the lowest 20 % of the pixels.
    double total = 0;
    for (double n : h)
        total += n;
    double sum = 0;
    for (int i = 0; i < 256; ++i) {
        sum += h[std::size_t(i)];
        if (sum >= share * total)
            return i + 1;
    }
    return 256;
}

// The first bin of the highest share of the pixels.
int topStart(const Histogram& h, double share)
{
    // Bins [result, 256) lie past the point where the count from the bottom reaches 1 - share, so
    // they hold at most share of the pixels.
    return bottomEnd(h, 1.0 - share);
}

double meanOf(const Histogram& h, int from, int to)
{
    double n = 0, s = 0;
    for (int i = from; i < to; ++i) {
        n += h[std::size_t(i)];
        s += h[std::size_t(i)] * i;
    }
    // The count-weighted mean intensity over [from, to); an empty range gives from.
    return n > 0 ? s / n : from;
}

// Where a histogram is drawn: the plot rectangle inside a figure and its scales.
struct Plot {
    QRectF area;
    double peak;
    // x maps 0..255 across the area, so 255 lands on the right edge. y puts a count of peak at the
    // top, and larger counts would rise above the area.
    [[nodiscard]] qreal x(double value) const { return area.left() + value / 255.0 * area.width(); }
    [[nodiscard]] qreal y(double count) const { return area.bottom() - count / peak * area.height(); }
};

void fillBins(QPainter& p, const Plot& plot, const Histogram& h, int from, int to, const QColor& fill)
{
    if (to <= from)
        return;
    // A staircase: each bin is a flat step from i to i + 1, closed down to the baseline, so [from,
    // to) fills exactly those bins and an empty range draws nothing.
    QPainterPath path;
    path.moveTo(plot.x(from), plot.area.bottom());
    for (int i = from; i < to; ++i) {
        path.lineTo(plot.x(i), plot.y(h[std::size_t(i)]));
        path.lineTo(plot.x(i + 1), plot.y(h[std::size_t(i)]));
    }
    path.lineTo(plot.x(to), plot.area.bottom());
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

void outlineAndAxes(QPainter& p, Canvas& canvas, const Plot& plot, const Histogram& h, const QString& xTitle)
{
    // The same staircase as fillBins, over all bins and unfilled, drawn over the fills so every
    // region shares one outline.
    QPainterPath curve;
    curve.moveTo(plot.x(0), plot.y(h[0]));
    for (int i = 0; i < 256; ++i) {
        curve.lineTo(plot.x(i), plot.y(h[std::size_t(i)]));
        curve.lineTo(plot.x(i + 1), plot.y(h[std::size_t(i)]));
    }
    p.setPen(QPen(kInk, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    const QPointF origin(plot.area.left(), plot.area.bottom());
    // The axes overshoot the area by 14 px to the right and 16 px upward, leaving room for their
    // heads.
    arrow(p, origin, QPointF(plot.area.right() + 14, origin.y()), kInk);
    arrow(p, origin, QPointF(origin.x(), plot.area.top() - 16), kInk);
    // Tick labels start 5 px below the axis and the axis title 22 px below it, under them; label()
    // fails if they meet.
    for (int v : {0, 64, 128, 192, 255}) {
        p.setPen(QPen(kInk, 1));
        p.drawLine(QPointF(plot.x(v), origin.y()), QPointF(plot.x(v), origin.y() + 4));
        canvas.label(p, QPointF(plot.x(v), origin.y() + 5), QString::number(v), kInk, Qt::AlignHCenter | Qt::AlignTop);
    }
    canvas.label(p, QPointF(plot.area.center().x(), origin.y() + 22), xTitle, kInk, Qt::AlignHCenter | Qt::AlignTop);
    canvas.label(p, QPointF(origin.x() - 6, plot.area.top() - 16), QStringLiteral("count"), kInk,
                 Qt::AlignRight | Qt::AlignTop);
}

struct LegendEntry {
    QColor fill;
    QString text;
    QColor ink;
};

// A row of coloured squares, each followed by its name.
void legend(QPainter& p, Canvas& canvas, QPointF at, const std::vector<LegendEntry>& entries)
{
    qreal x = at.x();
    for (const auto& e : entries) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(e.fill);
        p.drawRect(QRectF(x, at.y() + 2, 14, 14));
        canvas.label(p, QPointF(x + 20, at.y()), e.text, e.ink, Qt::AlignLeft | Qt::AlignTop, 14, true);
        // The step is the 20 px before the text, plus the text width measured in the same 14 px
        // bold font label() draws it in, plus a 26 px gap.
        x += 20 + QFontMetricsF(font(14, true)).horizontalAdvance(e.text) + 26;
    }
}

void dashedLine(QPainter& p, QPointF from, QPointF to, const QColor& colour, qreal width = 1.5)
{
    QPen pen(colour, width, Qt::DashLine);
    p.setPen(pen);
    p.drawLine(from, to);
}

bool drawTopBottom(const QString& path)
{
    Canvas c(QStringLiteral("Top - Bottom method"), 810, 415);
    const qreal left = 22;
    qreal y = c.text(QStringLiteral("title"), QPointF(left, 14), 760,
                     QStringLiteral("<h1>About Top \u2013 Bottom Method</h1>"));
    y += 16;
    c.text(QStringLiteral("steps"), QPointF(left, y), 330,
           QStringLiteral(
               "<p>To measure the intensity of a nucleus:</p>"
               "<p style=\"margin-top: 8px\"><b>(A)</b> Its <b>pixel histogram</b> is built.</p>"
               "<p style=\"margin-top: 8px\"><b>(B)</b> The region of the "
               "<span class=\"green\"><b>top percentile</b></span> and the region of the "
               "<span class=\"red\"><b>bottom percentile</b></span> are found.</p>"
               "<p style=\"margin-top: 8px\"><b>(C)</b> The intensity of the nucleus is</p>"
               "<p style=\"margin-left: 20px\">the mean of the <span class=\"green\">top percentile</span></p>"
               "<p style=\"margin-left: 20px\">\u2212 the mean of the <span class=\"red\">bottom "
               "percentile</span>.</p>"));
    // Two bell curves, a tall one at 72 and a lower one at 160, so the top and bottom 20 % fall in
    // different humps.
    const Histogram h = makeHistogram([](double v) {
        return 1000 * std::exp(-std::pow((v - 72) / 30, 2)) + 330 * std::exp(-std::pow((v - 160) / 38, 2));
    });
    // The figure starts 6 px above the text column.
    c.figure(QStringLiteral("histogram"), QRectF(372, y - 6, 420, 345), [&](QPainter& p, Canvas& canvas) {
        const Plot plot{QRectF(58, 56, 330, 220), 1100};
        const int bottom = bottomEnd(h, 0.2);
        const int top = topStart(h, 0.2);
        // Grey goes under all bins first, then red and green over their own ranges, so the middle
        // stays grey.
        fillBins(p, plot, h, 0, 256, QColor(225, 225, 225));
        fillBins(p, plot, h, 0, bottom, QColor(235, 90, 90));
        fillBins(p, plot, h, top, 256, QColor(70, 185, 90));
        outlineAndAxes(p, canvas, plot, h, QStringLiteral("green value"));
        // The dashed lines stand at the mean intensity of each coloured region, and the double
        // arrow between them is the difference the text describes.
        const qreal botX = plot.x(meanOf(h, 0, bottom));
        const qreal topX = plot.x(meanOf(h, top, 256));
        // The plot area's top is 56, so the arrow runs at 52 and its label's bottom edge sits at
        // 49.
        const qreal arrowY = plot.area.top() - 4;
        dashedLine(p, QPointF(botX, plot.area.bottom()), QPointF(botX, arrowY - 6), kRedKey);
        dashedLine(p, QPointF(topX, plot.area.bottom()), QPointF(topX, arrowY - 6), kGreenKey);
        arrow(p, QPointF(botX + 1, arrowY), QPointF(topX - 1, arrowY), kInk, true);
        canvas.label(p, QPointF((botX + topX) / 2, arrowY - 3), QStringLiteral("Top - Bot"), kInk,
                     Qt::AlignHCenter | Qt::AlignBottom, 15, true);
        legend(p, canvas, QPointF(plot.area.left(), plot.area.bottom() + 44),
               {{QColor(235, 90, 90), QStringLiteral("bottom percentile"), kRedKey},
                {QColor(70, 185, 90), QStringLiteral("top percentile"), kGreenKey}});
    });
    c.save(path);
    return c.ok();
}

bool drawSpotAnalysis(const QString& path)
{
    Canvas c(QStringLiteral("spot analysis"), 813, 596);
    const qreal left = 22;
    qreal y = c.text(QStringLiteral("title"), QPointF(left, 14), 760,
                     QStringLiteral("<h1>About Spot Analysis Method</h1>"));
    y += 14;
    const qreal textBottom = c.text(
        QStringLiteral("steps"), QPointF(left, y), 340,
        QStringLiteral(
            "<p><b>(A) Separation threshold</b></p>"
            "<p>The <span class=\"red\"><b>final threshold</b></span> is the sum of</p>"
            "<p style=\"margin-left: 16px\">the <span class=\"orange\"><b>local threshold</b></span>, the mean "
            "of the bottom 20 % of the nucleus's pixels,</p>"
            "<p style=\"margin-left: 16px\">and the <span class=\"purple\"><b>global threshold</b></span> "
            "set by the user.</p>"
            "<p style=\"margin-top: 16px\"><b>(B) Regions</b></p>"
            "<p>Pixels at or above the final threshold form the "
            "<span class=\"green\"><b>positive region</b></span>, the rest the "
            "<span class=\"grey\"><b>negative region</b></span>.</p>"
            "<p style=\"margin-top: 16px\"><b>(C) Three measures</b></p>"
            "<p style=\"margin-left: 16px\"><b>intensity</b>: mean pixel intensity</p>"
            "<p style=\"margin-left: 16px\"><b>area</b>: number of pixels</p>"
            "<p style=\"margin-left: 16px\"><b>integration</b>: sum of pixel intensity</p>"));
    // A tall peak at 55 and a lower one at 165.
    const Histogram h = makeHistogram([](double v) {
        return 1000 * std::exp(-std::pow((v - 55) / 24, 2)) + 240 * std::exp(-std::pow((v - 165) / 30, 2));
    });
    const qreal figureTop = y - 4;
    c.figure(QStringLiteral("histogram"), QRectF(378, figureTop, 418, 350), [&](QPainter& p, Canvas& canvas) {
        // The area starts at 112, leaving the space above it for the threshold labels and the
        // global arrow.
        const Plot plot{QRectF(58, 112, 330, 170), 1100};
        const double local = meanOf(h, 0, bottomEnd(h, 0.2));
        // The global threshold is drawn as 100.
        const double final = local + 100;
        // Bin i holds intensity i, so pixels at or above final start at the next whole bin: a
        // final of 140.3 gives 141.
        const int finalBin = int(std::ceil(final));
        fillBins(p, plot, h, 0, finalBin, QColor(200, 200, 200));
        fillBins(p, plot, h, finalBin, 256, QColor(70, 185, 90));
        outlineAndAxes(p, canvas, plot, h, QStringLiteral("pixel intensity"));
        const qreal localX = plot.x(local);
        const qreal finalX = plot.x(final);
        dashedLine(p, QPointF(localX, plot.area.bottom()), QPointF(localX, 66), kOrangeKey, 2);
        p.setPen(QPen(kRedKey, 2.2));
        // The final threshold runs nearly to the figure's top, where its label sits to its right.
        p.drawLine(QPointF(finalX, plot.area.bottom()), QPointF(finalX, 6));
        canvas.label(p, QPointF(finalX + 6, 4), QStringLiteral("final threshold"), kRedKey,
                     Qt::AlignLeft | Qt::AlignTop, 14, true);
        canvas.label(p, QPointF(localX, 30), QStringLiteral("local threshold"), kOrangeKey,
                     Qt::AlignHCenter | Qt::AlignTop, 14, true);
        canvas.label(p, QPointF(localX, 47), QStringLiteral("(mean of bottom 20 %)"), kOrangeKey,
                     Qt::AlignHCenter | Qt::AlignTop);
        // The purple double arrow spans local to final, the 100 that is added.
        arrow(p, QPointF(localX + 1, 76), QPointF(finalX - 1, 76), kPurpleKey, true, 1.8);
        canvas.label(p, QPointF((localX + finalX) / 2, 80), QStringLiteral("global"), kPurpleKey,
                     Qt::AlignHCenter | Qt::AlignTop, 14, true);
        canvas.label(p, QPointF((localX + finalX) / 2, 98), QStringLiteral("threshold"), kPurpleKey,
                     Qt::AlignHCenter | Qt::AlignTop, 14, true);
        legend(p, canvas, QPointF(plot.area.left(), plot.area.bottom() + 44),
               {{QColor(200, 200, 200), QStringLiteral("negative region"), kGreyKey},
                {QColor(70, 185, 90), QStringLiteral("positive region"), kGreenKey}});
    });
    // The formula box starts 44 px below the lower of the text and the figure.
    y = std::max(textBottom, figureTop + 350) + 44;
    // The three formulas, set off in a box.
    c.boxedText(QStringLiteral("formulas"), QPointF(left, y), 769,
                QStringLiteral(
                    "<table cellspacing=\"0\" cellpadding=\"4\" style=\"font-size: 17px\">"
                    "<tr><td><b>spot intensity</b></td><td>=</td><td>mean(<span class=\"green\">positive</span>) "
                    "\u2212 mean(<span class=\"grey\">negative</span>)</td></tr>"
                    "<tr><td><b>spot area</b></td><td>=</td><td>area(<span class=\"green\">positive</span>)</td></tr>"
                    "<tr><td><b>spot integrate</b></td><td>=</td><td>spot intensity \u00d7 spot area</td></tr>"
                    "</table>"),
                18);
    c.save(path);
    return c.ok();
}

// ---------------------------------------------------------------------------------
// Colocalization: the four kinds of pixels by their red and green values.

void quarters(QPainter& p, Canvas& canvas)
{
    // Each quarter is 118 px square.
    const QRectF square(84, 18, 236, 236);
    const qreal half = square.width() / 2;
    // Green rises upward and red runs to the right. So the top-left quarter is green only, the
    // top-right both, the bottom-left neither and the bottom-right red only.
    const struct {
        QPointF offset;
        QColor fill;
        QString first;
        QString second;
        QColor ink;
    } parts[] = {
        {{0, 0}, QColor(175, 230, 180), QStringLiteral("green+"), QString(), kGreenKey.darker(120)},
        {{half, 0}, QColor(255, 236, 110), QStringLiteral("double"), QStringLiteral("positive"), kGoldKey.darker(120)},
        {{0, half}, QColor(225, 225, 225), QStringLiteral("double"), QStringLiteral("negative"), kInk},
        {{half, half}, QColor(245, 180, 175), QStringLiteral("red+"), QString(), kRedKey.darker(110)},
    };
    for (const auto& part : parts) {
        const QRectF r(square.topLeft() + part.offset, QSizeF(half, half));
        p.setPen(Qt::NoPen);
        p.setBrush(part.fill);
        p.drawRect(r);
        if (part.second.isEmpty()) {
            canvas.label(p, r.center(), part.first, part.ink, Qt::AlignCenter, 16, true);
        } else {
            // Two-line labels meet at the quarter's centre: the first ends on it, and the second
            // starts on it.
            canvas.label(p, r.center(), part.first, part.ink, Qt::AlignHCenter | Qt::AlignBottom, 16, true);
            canvas.label(p, r.center(), part.second, part.ink, Qt::AlignHCenter | Qt::AlignTop, 16, true);
        }
    }
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(square);
    // The thresholds split the square.
    dashedLine(p, QPointF(square.left() - 8, square.center().y()), QPointF(square.right(), square.center().y()),
               kGreenKey, 2);
    dashedLine(p, QPointF(square.center().x(), square.top()), QPointF(square.center().x(), square.bottom() + 8),
               kRedKey, 2);
    // The green threshold's name is split across its line the same way, and it ends 10 px left of
    // the square, 2 px short of where the dashed line starts.
    canvas.label(p, QPointF(square.left() - 10, square.center().y()), QStringLiteral("green"), kGreenKey,
                 Qt::AlignRight | Qt::AlignBottom);
    canvas.label(p, QPointF(square.left() - 10, square.center().y()), QStringLiteral("threshold"), kGreenKey,
                 Qt::AlignRight | Qt::AlignTop);
    canvas.label(p, QPointF(square.center().x(), square.bottom() + 9), QStringLiteral("red threshold"), kRedKey,
                 Qt::AlignHCenter | Qt::AlignTop);
    // Axes: green upward, red to the right.
    arrow(p, QPointF(square.left(), square.bottom()), QPointF(square.left(), square.top() - 10), kInk);
    arrow(p, QPointF(square.left(), square.bottom()), QPointF(square.right() + 14, square.bottom()), kInk);
    // The axis names are bold 14 px, which sets them apart from the 13 px threshold names.
    canvas.label(p, QPointF(square.left() - 10, square.top()), QStringLiteral("green"), kGreenKey,
                 Qt::AlignRight | Qt::AlignTop, 14, true);
    // Aligned right on the arrow's tip, so the name ends where the red axis does.
    canvas.label(p, QPointF(square.right() + 14, square.bottom() + 9), QStringLiteral("red"), kRedKey,
                 Qt::AlignRight | Qt::AlignTop, 14, true);
}

bool drawColocalization(const QString& path)
{
    Canvas c(QStringLiteral("colocalization"), 813, 560);
    const qreal left = 22;
    qreal y = c.text(QStringLiteral("title"), QPointF(left, 14), 760,
                     QStringLiteral("<h1>About Colocalization Method</h1>"));
    y += 14;
    // The text, 450 wide from 22, ends at 472, 2 px short of the figure at 474.
    const qreal textBottom = c.text(
        QStringLiteral("(A)-(C)"), QPointF(left, y), 450,
        QStringLiteral(
            "<p><b>(A)</b> Given the <span class=\"green\"><b>green threshold</b></span> and the "
            "<span class=\"red\"><b>red threshold</b></span>, the pixels of a nucleus fall into four groups: "
            "<b>double negative</b>, <span class=\"red\"><b>red positive</b></span>, "
            "<span class=\"green\"><b>green positive</b></span> and "
            "<span class=\"gold\"><b>double positive</b></span>.</p>"
            "<p style=\"margin-top: 18px\"><b>(B) Colocalization</b> means a pixel is both "
            "<span class=\"green\">green positive</span> and <span class=\"red\">red positive</span>.</p>"
            "<p style=\"margin-top: 18px\"><b>(C) Three views:</b></p>"
            "<table cellspacing=\"0\" cellpadding=\"2\" style=\"margin-left: 16px\">"
            "<tr><td><b>area view</b></td><td>the number of <span class=\"gold\">double-positive</span> "
            "pixels</td></tr>"
            "<tr><td><span class=\"green\"><b>green view</b></span></td><td>the sum of the green intensity of "
            "all <span class=\"gold\">double\u2011positive</span> pixels</td></tr>"
            "<tr><td><span class=\"red\"><b>red view</b></span></td><td>the sum of the red intensity of all "
            "<span class=\"gold\">double\u2011positive</span> pixels</td></tr>"
            "</table>"));
    const qreal figureTop = y;
    c.figure(QStringLiteral("quarters"), QRectF(474, figureTop, 334, 290),
             [](QPainter& p, Canvas& canvas) { quarters(p, canvas); });
    // The box starts 48 px below the lower of the text and the figure.
    y = std::max(textBottom, figureTop + 290) + 48;
    c.boxedText(QStringLiteral("(D)"), QPointF(left, y), 769,
           QStringLiteral(
               "<p><b>(D) Four aspects</b> (the share of <span class=\"gold\">double-positive</span> pixels):</p>"
               "<table cellspacing=\"0\" cellpadding=\"3\" style=\"margin-left: 16px; margin-top: 4px\">"
               "<tr><td><b>full colocalization</b></td><td>=</td>"
               "<td><span class=\"gold\">double positive</span> / all pixels of the nucleus</td></tr>"
               "<tr><td><b>partial colocalization onto <span class=\"red\">red</span></b></td><td>=</td>"
               "<td><span class=\"gold\">double positive</span> / <span class=\"red\">red positive</span></td></tr>"
               "<tr><td><b>partial colocalization onto <span class=\"green\">green</span></b></td><td>=</td>"
               "<td><span class=\"gold\">double positive</span> / <span class=\"green\">green positive</span>"
               "</td></tr>"
               "<tr><td><b>exclusion colocalization</b></td><td>=</td>"
               "<td><span class=\"gold\">double positive</span> / (all pixels \u2212 <b>double negative</b>)"
               "</td></tr></table>"),
                14);
    c.save(path);
    return c.ok();
}

}  // namespace

int main(int argc, char* argv[])
{
    // A QGuiApplication must exist before fonts can be resolved or text painted.
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // QFontInfo names the family the font system actually matched. A substitute would mean
    // different widths and different pictures, so nothing is drawn.
    const QFontInfo resolved(font(kBodyPx));
    if (resolved.family() != kFamily) {
        std::fprintf(stderr, "the font %s is missing (got %s)\n", qPrintable(kFamily), qPrintable(resolved.family()));
        return 1;
    }
    // Each drawing runs before && ok is tested, so all four pictures are drawn and every failure
    // is reported, even after an earlier one.
    bool ok = drawDnaThreshold(folder + QStringLiteral("/help_dna_threshold.png"));
    ok = drawTopBottom(folder + QStringLiteral("/help_top_bottom.png")) && ok;
    ok = drawSpotAnalysis(folder + QStringLiteral("/help_spot_analysis.png")) && ok;
    ok = drawColocalization(folder + QStringLiteral("/help_colocalization.png")) && ok;
    // The exit status is 1 when any picture failed a check or could not be written.
    return ok ? 0 : 1;
}
