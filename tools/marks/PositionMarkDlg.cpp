/*
 * Builds the Position Mark dialog from four integer keys in the ini file's "ANN" section, and on
 * OK reads the edits back, stores them under the same keys and turns them into the mark's
 * rectangle. Values stay within 0 to 2147483647 at both ends: stored values are clamped before
 * they are shown, and edits are clamped when they are read.
 */
#include "tools/marks/PositionMarkDlg.h"

#include "platform/system/IniFile.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace zelvora {

namespace {

const QString kSection = QStringLiteral("ANN");
const QString kXKey = QStringLiteral("DefaultMarkXPos");
const QString kYKey = QStringLiteral("DefaultMarkYPos");
const QString kWidthKey = QStringLiteral("DefaultMarkWidth");
const QString kHeightKey = QStringLiteral("DefaultMarkHeight");

// The ceiling for all four values and for the rectangle's right and bottom edges.
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

// Negative values become 0 and large ones kMax, e.g. -5 gives 0 and 3000000000 gives 2147483647.
std::int32_t clampUnsigned(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, kMax));
}

// An edit read as an unsigned number: blanks around digits only; anything else 0.
std::int32_t readUnsigned(const QLineEdit& edit)
{
    const QString text = edit.text().trimmed();
    // A sign, a decimal point or a blank between digits fails this test, so "-5", "1.5" and "1 2"
    // all read as 0.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return 0;
    // Only digits: a failed conversion is an overflow.
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    // "3000000000" converts and is cut to 2147483647; "99999999999999999999" overflows qulonglong,
    // so ok is false and it also reads as kMax.
    return static_cast<std::int32_t>(ok ? std::min<qulonglong>(value, kMax) : kMax);
}

}  // namespace

PositionMarkDlg::PositionMarkDlg(annotation::MarkAttributes& bounds, QString iniPath, QWidget* parent)
    : QDialog(parent), bounds_(bounds), iniPath_(std::move(iniPath))
{
    setWindowTitle(QStringLiteral("Position Mark"));
    const IniFile ini(iniPath_);
    // The stored value, or the fallback when the key is absent, is clamped so that a negative
    // entry in the file shows as 0.
    const auto makeEdit = [&ini](const QString& key, std::int64_t fallback, const char* name) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(name));
        edit->setText(QString::number(clampUnsigned(ini.readInteger(kSection, key, fallback))));
        return edit;
    };
    x_ = makeEdit(kXKey, 0, "edit1003");
    y_ = makeEdit(kYKey, 0, "edit1004");
    // When no size is stored, a new mark is 100 by 100 at position 0,0.
    width_ = makeEdit(kWidthKey, 100, "edit1006");
    height_ = makeEdit(kHeightKey, 100, "edit1008");

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&X Position:"), x_);
    form->addRow(QStringLiteral("&Y Position:"), y_);
    form->addRow(QStringLiteral("&Width:"), width_);
    form->addRow(QStringLiteral("&Height:"), height_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &PositionMarkDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PositionMarkDlg::reject);
}

void PositionMarkDlg::accept()
{
    const std::int32_t x = readUnsigned(*x_);
    const std::int32_t y = readUnsigned(*y_);
    const std::int32_t width = readUnsigned(*width_);
    const std::int32_t height = readUnsigned(*height_);

    // A position that cannot be remembered only leaves the next dialog its older
    // defaults; the mark is made all the same.
    IniFile ini(iniPath_);
    (void)ini.writeString(kSection, kXKey, QString::number(x));
    (void)ini.writeString(kSection, kYKey, QString::number(y));
    (void)ini.writeString(kSection, kWidthKey, QString::number(width));
    (void)ini.writeString(kSection, kHeightKey, QString::number(height));

    // The edges are summed in 64 bits before clamping, e.g. x 2147483600 plus width 100 is
    // 2147483700, which becomes 2147483647.
    bounds_.left = x;
    bounds_.top = y;
    bounds_.right = clampUnsigned(static_cast<std::int64_t>(x) + width);
    bounds_.bottom = clampUnsigned(static_cast<std::int64_t>(y) + height);
    // The dialog closes as Accepted only after bounds_ holds the new rectangle.
    QDialog::accept();
}

}  // namespace zelvora
