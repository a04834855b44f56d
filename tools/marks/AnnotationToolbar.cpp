/*
 * Implements the floating annotation palette as a Qt tool window of checkable buttons, one per
 * entry of kButtonTypes, each with a picture painted at run time. Clicks go through press(), which
 * keeps chosen_ and the checked states in step and sends each change through report() to the one
 * registered callback. setButtonState() changes the same state from code without reporting. The
 * ANN_GUI_toolbar_* functions make an AnnotationToolbar and reach it again from a plain QWidget
 * pointer by qobject_cast, answering 0 when the widget is not a palette.
 */
#include "tools/marks/AnnotationToolbar.h"

#include "platform/annotation/MarkAttributes.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

#include <array>

namespace zelvora {

namespace {

namespace mt = annotation::mark_type;

// Entry i goes to grid row i / kColumns and column i % kColumns. So kTypedText at index 5 sits at
// row 2, column 1, and the 26 entries fill 13 rows.
constexpr std::array<std::int32_t, 26> kButtonTypes = {
    mt::kSelect,        mt::kFilledRectangle, mt::kHollowRectangle, mt::kHighlighter,    mt::kStraightLine,
    mt::kTypedText,     mt::kAttachANote,     mt::kTextFromFile,    mt::kTextStamp,      mt::kFreehandLine,
    mt::kArrow,         mt::kHollowEllipse,   mt::kFilledEllipse,   mt::kHotSpot,        mt::kHollowPolygon,
    mt::kFilledPolygon, mt::kPolyline,        mt::kRedaction,       mt::kAudio,          mt::kPinUpText,
    mt::kEmbeddedImage, mt::kImageReference,  mt::kButton,          mt::kEncryption,     mt::kRuler,
    mt::kProtractor,
};

constexpr int kColumns = 2;
constexpr int kPictureSize = 20;
const QColor kInk(0, 0, 0);
const QColor kRed(220, 0, 0);
const QColor kYellow(255, 230, 0);

// Sets the painter's font to the given pixel size and weight, then centres the text in box. The
// font stays set on the painter for any drawing after it.
void letter(QPainter& p, const QRect& box, const QString& text, int pixelSize = 11, bool bold = true)
{
    QFont font = p.font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    p.setFont(font);
    p.drawText(box, Qt::AlignCenter, text);
}

// A small picture of what a tool makes, drawn in code.
QPixmap picture(std::int32_t type)
{
    // A transparent 20x20 pixmap with a 1.5-wide ink pen. The cases below change pen or brush only
    // as they need, and a type with no case comes back blank.
    QPixmap pixmap(kPictureSize, kPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    const QRect all(0, 0, kPictureSize, kPictureSize);
    // The shared frame for rectangles and ellipses: 13 by 11 from (3.5, 4.5), spanning x 3.5 to
    // 16.5 and y 4.5 to 15.5.
    const QRectF box(3.5, 4.5, 13, 11);
    switch (type) {
    case mt::kSelect: {
        QPainterPath arrow;
        arrow.moveTo(5, 2);
        arrow.lineTo(5, 16);
        arrow.lineTo(8.5, 12.5);
        arrow.lineTo(11, 18);
        arrow.lineTo(13, 17);
        arrow.lineTo(10.5, 11.5);
        arrow.lineTo(15, 11.5);
        arrow.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(arrow);
        break;
    }
    case mt::kFilledRectangle:
        p.setBrush(kRed);
        p.drawRect(box);
        break;
    case mt::kHollowRectangle:
        p.setPen(QPen(kRed, 2));
        p.drawRect(box);
        break;
    case mt::kHighlighter:
        p.fillRect(QRectF(2, 7, 16, 7), kYellow);
        p.drawLine(QPointF(4, 10.5), QPointF(16, 10.5));
        break;
    case mt::kStraightLine:
        p.setPen(QPen(kRed, 2));
        p.drawLine(QPointF(3, 17), QPointF(17, 3));
        break;
    case mt::kTypedText:
        letter(p, all, QStringLiteral("A"), 15);
        break;
    case mt::kAttachANote:
        p.setBrush(kYellow);
        p.drawPolygon(QPolygonF({QPointF(3, 3), QPointF(17, 3), QPointF(17, 12), QPointF(12, 17), QPointF(3, 17)}));
        p.drawLine(QPointF(12, 17), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(17, 12));
        break;
    case mt::kTextFromFile:
        p.drawRect(QRectF(4.5, 2.5, 11, 15));
        letter(p, all, QStringLiteral("T"), 10);
        break;
    case mt::kTextStamp:
        p.drawRoundedRect(QRectF(2.5, 5.5, 15, 9), 2, 2);
        letter(p, all, QStringLiteral("S"), 9);
        break;
    case mt::kFreehandLine: {
        QPainterPath path;
        path.moveTo(2, 14);
        path.cubicTo(6, 2, 10, 20, 18, 5);
        p.setPen(QPen(kRed, 2));
        p.drawPath(path);
        break;
    }
    case mt::kArrow:
        p.setPen(QPen(kRed, 2));
        p.drawLine(QPointF(3, 17), QPointF(16, 4));
        p.drawLine(QPointF(16, 4), QPointF(9, 5));
        p.drawLine(QPointF(16, 4), QPointF(15, 11));
        break;
    case mt::kHollowEllipse:
        p.setPen(QPen(kRed, 2));
        p.drawEllipse(box);
        break;
    case mt::kFilledEllipse:
        p.setBrush(kYellow);
        p.drawEllipse(box);
        break;
    case mt::kHotSpot:
        p.setPen(QPen(kRed, 1.5, Qt::DotLine));
        p.drawRect(box);
        p.setPen(QPen(kRed, 1.5));
        p.drawEllipse(QPointF(10, 10), 2, 2);
        break;
    case mt::kHollowPolygon:
    case mt::kFilledPolygon: {
        const QPolygonF shape({QPointF(10, 2), QPointF(18, 8), QPointF(15, 18), QPointF(5, 18), QPointF(2, 8)});
        // Both polygons share one pentagon: the hollow one gets a green pen and no brush, the
        // filled one an ink outline over a green fill.
        p.setPen(QPen(type == mt::kFilledPolygon ? kInk : QColor(0, 160, 0), 1.5));
        p.setBrush(type == mt::kFilledPolygon ? QBrush(QColor(0, 180, 0)) : QBrush(Qt::NoBrush));
        p.drawPolygon(shape);
        break;
    }
    case mt::kPolyline:
        p.setPen(QPen(QColor(0, 0, 220), 2));
        p.drawPolyline(QPolygonF({QPointF(2, 16), QPointF(7, 5), QPointF(12, 14), QPointF(18, 3)}));
        break;
    case mt::kRedaction:
        p.fillRect(QRectF(2, 6, 16, 8), kInk);
        break;
    case mt::kAudio:
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(7, 8), QPointF(12, 3), QPointF(12, 17), QPointF(7, 12), QPointF(3, 12)}));
        p.setBrush(Qt::NoBrush);
        // Qt arcs count in sixteenths of a degree: this one starts 60 degrees below the 3 o'clock
        // line and sweeps 120 degrees up, to the right of the speaker shape.
        p.drawArc(QRectF(11, 6, 6, 8), -60 * 16, 120 * 16);
        break;
    case mt::kPinUpText:
        p.setBrush(kYellow);
        p.drawRect(QRectF(3.5, 6.5, 13, 10));
        p.setBrush(kRed);
        p.drawEllipse(QPointF(10, 5), 2.5, 2.5);
        break;
    case mt::kEmbeddedImage:
    case mt::kImageReference:
        p.drawRect(QRectF(2.5, 3.5, 15, 13));
        p.setBrush(QColor(0, 140, 220));
        p.drawPolygon(QPolygonF({QPointF(3, 16), QPointF(8, 9), QPointF(12, 13), QPointF(14, 11), QPointF(17, 16)}));
        if (type == mt::kImageReference) {
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(14, 7), 2, 2);
        }
        break;
    case mt::kButton:
        p.setBrush(QColor(192, 192, 192));
        p.drawRoundedRect(QRectF(2.5, 5.5, 15, 9), 2, 2);
        break;
    case mt::kEncryption:
        p.drawArc(QRectF(6, 2, 8, 9), 0, 180 * 16);
        p.setBrush(kYellow);
        p.drawRect(QRectF(4.5, 8.5, 11, 9));
        break;
    case mt::kRuler:
        p.drawRect(QRectF(1.5, 6.5, 17, 7));
        // Ticks at x 4, 7, 10, 13 and 16 hang from the ruler's top edge. Even x (4, 10, 16) reach
        // y 10, and odd x (7, 13) stop at 9.
        for (int x = 4; x < 18; x += 3)
            p.drawLine(QPointF(x, 6.5), QPointF(x, x % 2 == 0 ? 10 : 9));
        break;
    case mt::kProtractor:
        // The ellipse is 24 high from y 4, so its centre sits at y 16. The upper-half arc meets
        // the baseline drawn at that height, and the needle starts from the centre (10, 16).
        p.drawArc(QRectF(2, 4, 16, 24), 0, 180 * 16);
        p.drawLine(QPointF(2, 16), QPointF(18, 16));
        p.drawLine(QPointF(10, 16), QPointF(15, 7));
        break;
    default:
        break;
    }
    return pixmap;
}

}  // namespace

// Qt::Tool makes the palette its own small window kept above its parent rather than a child drawn
// inside it.
AnnotationToolbar::AnnotationToolbar(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(tr("Annotation"));
    // Closing only hides the palette: the widget and its buttons live on, and kPaletteDestroyed is
    // reported only when it is deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    int index = 0;
    for (const std::int32_t type : kButtonTypes) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(QIcon(picture(type)));
        button->setIconSize(QSize(kPictureSize, kPictureSize));
        const QString name = QString::fromLatin1(annotation::MarkTypeName(type));
        button->setToolTip(name);
        button->setAccessibleName(name);
        connect(button, &QToolButton::clicked, this, [this, type] { press(type); });
        grid->addWidget(button, index / kColumns, index % kColumns);
        buttons_.emplace(type, button);
        ++index;
    }
    // The selection tool is the kit's tool until another is picked.
    chosen_ = annotation::mark_type::kSelect;
    // kSelect is in kButtonTypes, so at() finds its button; this first choice is made without a
    // report.
    buttons_.at(chosen_)->setChecked(true);
}

AnnotationToolbar::~AnnotationToolbar()
{
    // The callback runs while the palette is being torn down; -1 (no tool) is sent as 0.
    report(chosen_ < 0 ? 0 : chosen_, tool_state::kPaletteDestroyed);
}

std::span<const std::int32_t> AnnotationToolbar::buttonTypes()
{
    return kButtonTypes;
}

void AnnotationToolbar::setToolCallback(PaletteToolCallback callback, std::intptr_t userValue)
{
    callback_ = std::move(callback);
    userValue_ = userValue;
}

bool AnnotationToolbar::setButtonState(std::int32_t markType, int flags)
{
    QToolButton* target = button(markType);
    if (target == nullptr)
        return false;
    const bool checked = (flags & button_flag::kChecked) != 0;
    // Checking a different type moves the choice, and the former chosen button is unchecked with
    // no release report. Example: flags 0 unchecks, disables and hides a button, while flags 6
    // leaves it enabled and visible but unchecked.
    if (checked && chosen_ != markType) {
        if (QToolButton* previous = button(chosen_))
            previous->setChecked(false);
        chosen_ = markType;
    } else if (!checked && chosen_ == markType) {
        chosen_ = -1;
    }
    target->setChecked(checked);
    target->setEnabled((flags & button_flag::kEnabled) != 0);
    target->setVisible((flags & button_flag::kVisible) != 0);
    return true;
}

QToolButton* AnnotationToolbar::button(std::int32_t markType) const
{
    const auto it = buttons_.find(markType);
    return it == buttons_.end() ? nullptr : it->second;
}

void AnnotationToolbar::closeEvent(QCloseEvent* event)
{
    report(chosen_ < 0 ? 0 : chosen_, tool_state::kPaletteClosed);
    event->accept();
}

void AnnotationToolbar::press(std::int32_t markType)
{
    // The release report may delete the palette. alive then turns null, so the new tool is not
    // checked or reported on a deleted object.
    QPointer<AnnotationToolbar> alive(this);
    // A press on the chosen tool: the click has already toggled the checkable button off,
    // setChecked(false) confirms it, and the release is reported.
    if (chosen_ == markType) {
        chosen_ = -1;
        button(markType)->setChecked(false);
        report(markType, tool_state::kToolReleased);
        return;
    }
    const std::int32_t previous = chosen_;
    // chosen_ is updated before either report, so chosenTool() already answers the new type while
    // the old tool's release is being reported.
    chosen_ = markType;
    if (QToolButton* old = button(previous)) {
        old->setChecked(false);
        report(previous, tool_state::kToolReleased);
        if (!alive)
            return;
    }
    button(markType)->setChecked(true);
    report(markType, tool_state::kToolChosen);
}

void AnnotationToolbar::report(std::int32_t markType, int state)
{
    if (callback_) {
        // A copy: the callback may register another one.
        const PaletteToolCallback callback = callback_;
        (void)callback(userValue_, markType, state);  // its answer asks the palette nothing
    }
}

int ANN_GUI_toolbar_create(QWidget* parent, int x, int y, QWidget*& palette)
{
    auto* made = new AnnotationToolbar(parent);
    // Sizes the window to its button grid before moving it to (x, y). The call answers 1 every
    // time, and parent owns the new widget.
    made->adjustSize();
    made->move(x, y);
    palette = made;
    return 1;
}

int ANN_GUI_toolbar_CB_register(QWidget* palette, int which, PaletteToolCallback callback, std::intptr_t userValue)
{
    auto* toolbar = qobject_cast<AnnotationToolbar*>(palette);
    // Any widget that is not a palette, or a which other than 0, answers 0 and leaves the callback
    // as it was.
    if (toolbar == nullptr || which != 0)
        return 0;
    toolbar->setToolCallback(std::move(callback), userValue);
    return 1;
}

int ANN_GUI_toolbar_button_set(QWidget* palette, std::int32_t markType, int flags)
{
    auto* toolbar = qobject_cast<AnnotationToolbar*>(palette);
    // Answers 0 both for a widget that is not a palette and for a mark type without a button.
    return toolbar != nullptr && toolbar->setButtonState(markType, flags) ? 1 : 0;
}

}  // namespace zelvora
