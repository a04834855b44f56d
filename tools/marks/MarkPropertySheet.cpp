#include "tools/marks/MarkPropertySheet.h"

#include "platform/annotation/AnnotationKit.h"
#include "platform/annotation/TextBlock.h"
#include "platform/system/LittleEndian.h"
#include "ui/DialogRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace zelvora {

namespace mt = annotation::mark_type;
using annotation::BlockName;
using annotation::MarkAttributes;
using annotation::MarkColour;

namespace {

bool isOneOf(std::int32_t type, std::initializer_list<std::int32_t> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Which pages a mark type has.
bool hasColor(std::int32_t t)
{
    return !isOneOf(t, {mt::kEmbeddedImage, mt::kImageReference, mt::kAudio, mt::kEncryption});
}
bool hasSecondaryColor(std::int32_t t)
{
    return isOneOf(t, {mt::kAttachANote, mt::kButton, mt::kPinUpText});
}
bool hasLine(std::int32_t t)
{
    return isOneOf(t, {mt::kStraightLine, mt::kFreehandLine, mt::kHollowRectangle, mt::kHollowPolygon, mt::kPolyline,
                       mt::kHollowEllipse, mt::kArrow, mt::kRuler, mt::kProtractor});
}
bool hasText(std::int32_t t)
{
    return isOneOf(t, {mt::kTypedText, mt::kTextFromFile, mt::kTextStamp, mt::kAttachANote, mt::kRuler, mt::kButton,
                       mt::kPinUpText});
}
bool hasFont(std::int32_t t)
{
    return hasText(t) || t == mt::kProtractor;
}
bool hasImage(std::int32_t t)
{
    return isOneOf(t, {mt::kEmbeddedImage, mt::kImageReference});
}
bool hasFile(std::int32_t t)
{
    return isOneOf(t, {mt::kImageReference, mt::kAudio});
}

// The password field of an encryption mark's data block.
constexpr qsizetype kPasswordOffset = 20;
constexpr qsizetype kPasswordField = 32;
constexpr qsizetype kEncryptionDataSize = kPasswordOffset + kPasswordField;
// The arrow style leads an arrow's data block.
constexpr qsizetype kArrowStyleSize = 4;
constexpr int kArrowStyles = 4;
constexpr int kFileNameMax = 255;
// Line widths and font heights are shown as the record holds them, whatever their size.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

QSpinBox* spin(const char* name, int low, int high, int value)
{
    auto* box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

QCheckBox* check(const QString& text, const char* name, bool on)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on);
    return box;
}

// Three 0-255 boxes for one colour.
struct ColourBoxes {
    QSpinBox* red = nullptr;
    QSpinBox* green = nullptr;
    QSpinBox* blue = nullptr;

    void add(QFormLayout& form, const QString& title, const char* prefix, const MarkColour& colour)
    {
        const QByteArray p(prefix);
        red = spin((p + "Red").constData(), 0, 255, colour.red);
        green = spin((p + "Green").constData(), 0, 255, colour.green);
        blue = spin((p + "Blue").constData(), 0, 255, colour.blue);
        form.addRow(new QLabel(title));
        form.addRow(QStringLiteral("&Red:"), red);
        form.addRow(QStringLiteral("&Green:"), green);
        form.addRow(QStringLiteral("&Blue:"), blue);
    }
    void apply(MarkColour& colour) const
    {
        if (red == nullptr)
            return;
        colour.red = static_cast<std::uint8_t>(red->value());
        colour.green = static_cast<std::uint8_t>(green->value());
        colour.blue = static_cast<std::uint8_t>(blue->value());
    }
};

// A flag of the record shown as a check box, written back only when the box
// changed, so that a flag field holding some other nonzero value stays as it was.
template <typename Field>
void applyFlag(const QCheckBox* box, Field& field, Field on, Field off)
{
    if (box != nullptr && box->isChecked() != (field != 0))
        field = box->isChecked() ? on : off;
}

// A whole block held by a page: the bytes as they came, so that a page left
// alone hands back exactly those bytes.
struct HeldBlock {
    bool held = false;
    QByteArray asGiven;
};

}  // namespace

struct MarkPropertySheet::Pages {
    MarkAttributes record;

    // Color
    ColourBoxes primary;
    ColourBoxes secondary;
    QCheckBox* highlight = nullptr;
    // Line
    QSpinBox* lineWidth = nullptr;
    // Font; the face as the box shows it after loading (the box keeps 31 characters)
    QLineEdit* face = nullptr;
    QString faceLoaded;
    QSpinBox* fontHeight = nullptr;
    QCheckBox* bold = nullptr;
    QCheckBox* italic = nullptr;
    QCheckBox* underline = nullptr;
    // Text ("OiAnText")
    QPlainTextEdit* text = nullptr;
    QComboBox* orientation = nullptr;
    HeldBlock textBlock;
    annotation::TextBlock textShown;
    // The text as the box gives it back after loading: it turns line ends and
    // no-break spaces into its own, so the block's bytes are no measure of an edit.
    QString textLoaded;
    // Arrow ("OiAnoDat" of an arrow)
    QComboBox* arrowStyle = nullptr;
    HeldBlock arrowBlock;
    // Password ("OiAnoDat" of an encryption mark)
    QLineEdit* password = nullptr;
    HeldBlock passwordBlock;
    QString passwordShown;
    // File ("OiFilNam")
    QLineEdit* fileName = nullptr;
    HeldBlock fileBlock;
    QString fileShown;
    // Image
    QCheckBox* transparent = nullptr;

    // One page each, filled from the record; the sheet adds them in this order. Each
    // page places its controls top to bottom, the order Tab visits them.
    QWidget* colorPage(std::int32_t type);
    QWidget* linePage();
    QWidget* fontPage();
    QWidget* textPage();
    QWidget* arrowPage();
    QWidget* passwordPage();
    QWidget* filePage();
    QWidget* imagePage();
};

namespace {

QWidget* page(QFormLayout*& form)
{
    auto* widget = new QWidget;
    form = new QFormLayout(widget);
    return widget;
}

void selectOrientation(QComboBox& box, std::int32_t tenths)
{
    int index = box.findData(tenths);
    if (index < 0) {
        // An angle the list lacks is kept and shown as it stands.
        box.addItem(QString::number(tenths / 10.0, 'f', 1), tenths);
        index = box.count() - 1;
    }
    box.setCurrentIndex(index);
}

}  // namespace

QWidget* MarkPropertySheet::Pages::colorPage(std::int32_t type)
{
    QFormLayout* form = nullptr;
    QWidget* w = page(form);
    primary.add(*form, QStringLiteral("Color"), "primary", record.primaryColor);
    if (hasSecondaryColor(type))
        secondary.add(*form, QStringLiteral("Background"), "secondary", record.secondaryColor);
    highlight = check(QStringLiteral("&Highlight"), "highlight", record.highlight != 0);
    form->addRow(highlight);
    return w;
}

QWidget* MarkPropertySheet::Pages::linePage()
{
    QFormLayout* form = nullptr;
    QWidget* w = page(form);
    lineWidth = spin("lineWidth", kIntMin, kIntMax, record.lineWidth);
    form->addRow(QStringLiteral("&Line width:"), lineWidth);
    return w;
}

QWidget* MarkPropertySheet::Pages::fontPage()
{
    QFormLayout* form = nullptr;
    QWidget* w = page(form);
    face = new QLineEdit(
        QString::fromLatin1(record.font.face().data(), static_cast<qsizetype>(record.font.face().size())));
    face->setObjectName(QStringLiteral("face"));
    face->setMaxLength(31);  // the record holds 31 characters and a NUL
    faceLoaded = face->text();
    fontHeight = spin("fontHeight", kIntMin, kIntMax, record.font.height);
    bold = check(QStringLiteral("&Bold"), "bold", record.font.weight >= 600);
    italic = check(QStringLiteral("&Italic"), "italic", record.font.italic != 0);
    underline = check(QStringLiteral("&Underline"), "underline", record.font.underline != 0);
    form->addRow(QStringLiteral("&Face:"), face);
    form->addRow(QStringLiteral("&Height:"), fontHeight);
    form->addRow(bold);
    form->addRow(italic);
    form->addRow(underline);
    return w;
}

QWidget* MarkPropertySheet::Pages::textPage()
{
    QFormLayout* form = nullptr;
    QWidget* w = page(form);
    text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("text"));
    orientation = new QComboBox;
    orientation->setObjectName(QStringLiteral("orientation"));
    for (const int tenths : {0, 900, 1800, 2700})
        orientation->addItem(QString::number(tenths / 10), tenths);
    form->addRow(QStringLiteral("&Text:"), text);
    form->addRow(QStringLiteral("&Orientation:"), orientation);
    text->setEnabled(false);
    orientation->setEnabled(false);
    return w;
}

QWidget* MarkPropertySheet::Pages::arrowPage()
{
    QFormLayout* form = nullptr;
    QWidget* w = page(form);
    arrowStyle = new QComboBox;
    arrowStyle->setObjectName(QStringLiteral("arrowStyle"));
    for (int style = 0; style < kArrowStyles; ++style)
        arrowStyle->addItem(QString::number(style + 1), style);
    arrowStyle->setEnabled(false);
    form->addRow(QStringLiteral("Arrow &style:"), arrowStyle);
    return w;
}

QWidget* MarkPropertySheet::Pages::passwordPage()
{
    QFormLayout* form = nullptr;
    QWidget* w = page(form);
    password = new QLineEdit;
    password->setObjectName(QStringLiteral("password"));
    password->setMaxLength(static_cast<int>(kPasswordField - 1));
    password->setEnabled(false);
    form->addRow(QStringLiteral("&Password:"), password);
    return w;
}

QWidget* MarkPropertySheet::Pages::filePage()
{
    QFormLayout* form = nullptr;
    QWidget* w = page(form);
    fileName = new QLineEdit;
    fileName->setObjectName(QStringLiteral("fileName"));
    fileName->setMaxLength(kFileNameMax);
    fileName->setEnabled(false);
    form->addRow(QStringLiteral("&File name:"), fileName);
    return w;
}

QWidget* MarkPropertySheet::Pages::imagePage()
{
    QFormLayout* form = nullptr;
    QWidget* w = page(form);
    transparent = check(QStringLiteral("&Transparent"), "transparent", record.transparent != 0);
    form->addRow(transparent);
    return w;
}

MarkPropertySheet::MarkPropertySheet(const MarkAttributes& record, QWidget* parent)
    : QDialog(parent), pages_(std::make_unique<Pages>())
{
    setWindowTitle(QStringLiteral("Attributes"));
    Pages& p = *pages_;
    p.record = record;
    const std::int32_t type = record.markType;

    // The pages the mark type has, each filled before it is added.
    tabs_ = new QTabWidget(this);
    if (hasColor(type))
        tabs_->addTab(p.colorPage(type), QStringLiteral("Color"));
    if (hasLine(type))
        tabs_->addTab(p.linePage(), QStringLiteral("Line"));
    if (hasFont(type))
        tabs_->addTab(p.fontPage(), QStringLiteral("Font"));
    if (hasText(type))
        tabs_->addTab(p.textPage(), QStringLiteral("Text"));
    if (type == mt::kArrow)
        tabs_->addTab(p.arrowPage(), QStringLiteral("Arrow"));
    if (type == mt::kEncryption)
        tabs_->addTab(p.passwordPage(), QStringLiteral("Password"));
    if (hasFile(type))
        tabs_->addTab(p.filePage(), QStringLiteral("File"));
    if (hasImage(type))
        tabs_->addTab(p.imagePage(), QStringLiteral("Image"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

MarkPropertySheet::~MarkPropertySheet() = default;

QStringList MarkPropertySheet::pageCaptions() const
{
    QStringList captions;
    for (int i = 0; i < tabs_->count(); ++i)
        captions << tabs_->tabText(i);
    return captions;
}

bool MarkPropertySheet::setBlock(const BlockName& name, const QByteArray& data)
{
    Pages& p = *pages_;
    if (name == annotation::block_name::kText && p.text != nullptr) {
        const std::optional<annotation::TextBlock> text = annotation::DecodeTextBlock(data);
        // The stated length must fit the data: a block that lies about it is shown
        // empty and left alone.
        if (!text)
            return false;
        const qint32 stated = le::getInt32(reinterpret_cast<const std::uint8_t*>(data.constData()) + 12);
        if (stated > data.size() - 16)
            return false;
        p.textShown = *text;
        p.text->setPlainText(QString::fromLatin1(text->text));
        p.textLoaded = p.text->toPlainText();
        selectOrientation(*p.orientation, text->orientation);
        p.text->setEnabled(true);
        p.orientation->setEnabled(true);
        p.textBlock = {true, data};
        return true;
    }
    if (name == annotation::block_name::kMarkData && p.arrowStyle != nullptr) {
        if (data.size() < kArrowStyleSize)
            return false;
        const qint32 style = le::getInt32(reinterpret_cast<const std::uint8_t*>(data.constData()));
        if (style < 0 || style >= kArrowStyles)
            return false;
        p.arrowStyle->setCurrentIndex(style);
        p.arrowStyle->setEnabled(true);
        p.arrowBlock = {true, data};
        return true;
    }
    if (name == annotation::block_name::kMarkData && p.password != nullptr) {
        if (data.size() < kEncryptionDataSize)
            return false;
        const QByteArray field = data.mid(kPasswordOffset, kPasswordField);
        const qsizetype end = field.indexOf('\0');
        if (end < 0)  // no room for its NUL
            return false;
        p.passwordShown = QString::fromLatin1(field.left(end));
        p.password->setText(p.passwordShown);
        p.passwordShown = p.password->text();
        p.password->setEnabled(true);
        p.passwordBlock = {true, data};
        return true;
    }
    if (name == annotation::block_name::kFileName && p.fileName != nullptr) {
        const qsizetype end = data.indexOf('\0');
        if (end < 0 || end > kFileNameMax)
            return false;
        p.fileShown = QString::fromLatin1(data.left(end));
        p.fileName->setText(p.fileShown);
        p.fileShown = p.fileName->text();
        p.fileName->setEnabled(true);
        p.fileBlock = {true, data};
        return true;
    }
    return false;
}

MarkAttributes MarkPropertySheet::record() const
{
    const Pages& p = *pages_;
    MarkAttributes r = p.record;
    p.primary.apply(r.primaryColor);
    p.secondary.apply(r.secondaryColor);
    applyFlag(p.highlight, r.highlight, 1, 0);
    applyFlag(p.transparent, r.transparent, 1, 0);
    if (p.lineWidth != nullptr)
        r.lineWidth = p.lineWidth->value();
    if (p.face != nullptr) {
        // A face left as loaded keeps its bytes, a 32-character one without its NUL too.
        if (p.face->text() != p.faceLoaded) {
            const QByteArray face = p.face->text().toLatin1();
            r.font.setFaceName(std::string_view(face.constData(), static_cast<std::size_t>(face.size())));
        }
        r.font.height = p.fontHeight->value();
        if (p.bold->isChecked() != (r.font.weight >= 600))
            r.font.weight = p.bold->isChecked() ? 700 : 400;
        applyFlag<std::uint8_t>(p.italic, r.font.italic, 1, 0);
        applyFlag<std::uint8_t>(p.underline, r.font.underline, 1, 0);
    }
    return r;
}

std::optional<QByteArray> MarkPropertySheet::block(const BlockName& name) const
{
    const Pages& p = *pages_;
    if (name == annotation::block_name::kText && p.textBlock.held) {
        const QString text = p.text->toPlainText();
        const std::int32_t orientation = p.orientation->currentData().toInt();
        if (text == p.textLoaded && orientation == p.textShown.orientation)
            return p.textBlock.asGiven;
        return annotation::EncodeTextBlock(text.toLatin1(), orientation, p.textShown.kitValue);
    }
    if (name == annotation::block_name::kMarkData && p.arrowBlock.held) {
        QByteArray data = p.arrowBlock.asGiven;
        le::putInt32(reinterpret_cast<std::uint8_t*>(data.data()), p.arrowStyle->currentData().toInt());
        return data;
    }
    if (name == annotation::block_name::kMarkData && p.passwordBlock.held) {
        if (p.password->text() == p.passwordShown)
            return p.passwordBlock.asGiven;
        QByteArray data = p.passwordBlock.asGiven;
        const QByteArray password = p.password->text().toLatin1().left(kPasswordField - 1);
        std::memset(data.data() + kPasswordOffset, 0, kPasswordField);
        std::memcpy(data.data() + kPasswordOffset, password.constData(), static_cast<std::size_t>(password.size()));
        return data;
    }
    if (name == annotation::block_name::kFileName && p.fileBlock.held) {
        if (p.fileName->text() == p.fileShown)
            return p.fileBlock.asGiven;
        QByteArray data = p.fileName->text().toLatin1();
        data.append('\0');
        return data;
    }
    return std::nullopt;
}

namespace {

// The names of the mark's blocks, in the kit's order.
std::vector<BlockName> blockNames(imaging::ImageHandle image, annotation::MarkHandle mark)
{
    std::vector<BlockName> names;
    BlockName name;
    if (annotation::ANN_mark_block_first(image, mark, name) != 0)
        return names;
    while (!name.isNull()) {
        names.push_back(name);
        if (annotation::ANN_mark_block_next(image, mark, name) != 0)
            break;
    }
    return names;
}

}  // namespace

void OnMarkProperties(DialogRunner& dialogs, imaging::ImageHandle image, QWidget* parent,
                      annotation::MarkWindow* window)
{
    annotation::MarkHandle mark = annotation::kNoMark;
    if (annotation::ANN_mark_selected_first(image, mark) != 0 || mark == annotation::kNoMark)
        return;
    MarkAttributes record;
    if (annotation::ANN_mark_query(image, mark, record) != 0)
        return;

    MarkPropertySheet sheet(record, parent);
    const std::vector<BlockName> had = blockNames(image, mark);
    for (const BlockName& name : had) {
        QByteArray data;
        std::int32_t size = 0;
        if (annotation::ANN_mark_block_query(image, mark, name, &data, size) == 0 && size > 0 && data.size() == size)
            (void)sheet.setBlock(name, data);  // false: no page holds it, and the mark keeps it as it is
    }
    if (dialogs.runModal(sheet) != QDialog::Accepted)
        return;

    // One edit of the sheet is one step on the undo list. The kit's results are not
    // looked at and nothing is told: the mark was just read from this image, and a
    // change that does not take leaves the mark as it was.
    (void)annotation::ANN_edit_undo_record(image, 1);
    (void)annotation::ANN_mark_modify(image, mark, sheet.record());
    // Only blocks the mark still has: the sheet never adds one.
    for (const BlockName& name : blockNames(image, mark)) {
        if (const std::optional<QByteArray> data = sheet.block(name))
            (void)annotation::ANN_mark_block_create(image, mark, name, *data);
    }
    (void)annotation::ANN_edit_undo_record(image, 0);
    if (window != nullptr)
        (void)annotation::ANN_GUI_mark_paint(image, annotation::kNoMark, window, 0);
}

}  // namespace zelvora
