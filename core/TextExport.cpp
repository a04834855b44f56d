/*
 * Builds the two tab-separated export texts from the analysis state and appends each to its file.
 * SummaryText and RawText both start with WriteHeader, add their own blocks to one in-memory
 * buffer with "\n" line ends, and convert the whole buffer to CR LF only at the end.
 * WriteSummaryFile and WriteRawFile pass that buffer to appendToFile, which writes it to the
 * file's end in one write. If that write falls short, appendToFile shrinks the file back and
 * reports the failure through the prompts' message box. The object holds references to the state
 * and prompts, so both must outlive it.
 */
#include "core/TextExport.h"

#include "core/AnalysisState.h"
#include "core/UserPrompts.h"
#include "platform/system/CFormat.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace zelvora {

// Shown directly after the file's name, which is why it begins with a space.
const char* const TextExport::kNotOpenedText =
    " Can not be created/accessed/opened. Is file already opened? Close it if so.";
const char* const TextExport::kNotWrittenText =
    " could not be written whole. Is the disk full? The file was left as it was before this export.";
// What the system's message box shows when it is given no caption.
const char* const TextExport::kErrorCaption = "Error";

// Indexed by the histogram block number 0 to 2, which must match the order in
// WriteHistogramBlocks' bins lambda: DNA, telomere, centromere.
const char* const TextExport::kHistogramTitles[3] = {
    "Raw Data: DNA Pixel Histogram",
    "Raw Data: Telomere Pixel Histogram",
    "Raw Data: Centromere Pixel Histogram",
};

namespace {

constexpr char kStars[] = "********************************************************";
// Pins the star line at 56 characters, so changing its length fails to compile.
static_assert(sizeof kStars - 1 == 56);

// Indexed by indexOf(method), so these entries must follow the order indexOf gives.
constexpr const char* kMethodTitles[kMethodCount] = {
    "Method #1 : Top5-Bot20",
    "Method #1 : Top5-Bot40",
    "Method #1 : Top20-Bot20",
    "Method #1 : Top20-Bot40",
    "Method #1 : Top40-Bot40",
    "Method #2 : Spot Analysis (intensity)",
    "Method #2 : Spot Analysis (area)",
    "Method #2 : Spot Analysis (integral)",
    "Method #3 : Colocalization (Area View)",
    "Method #3 : Colocalization (Red View)",
    "Method #3 : Colocalization (Green View)",
};

// Each quantity takes three columns, Avg., Std. and Std. Err., after one leading column for the
// row label and path. The rows from appendRows fill only the first two; the third is left empty.
constexpr char kTopBottomColumns[] =
    "\tTelomere Channel\t\t\tTelomere/Centromere Channel\t\t\tCentromere Channel\t\t\tTelomere/DNA "
    "Channel\t\t\tDNA Channel\n"
    "\tMean\t\t\tMean\t\t\tMean\t\t\tMean\t\t\tMean\n"
    "\tAvg.\tStd.\tStd. Err\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. Err.\tAvg.\tStd.\tStd. "
    "Err.\tAvg.\tStd.\tStd. Err.\n";

// Only the first column line; the second comes from kColocalizationViewColumns for the method
// being written.
constexpr char kColocalizationColumns[] =
    "\tRed Positive\t\t\tGreen Positive\t\t\tBlue Positive\t\t\tRed Double Positive\t\t\tGreen Double "
    "Positive\t\t\tColocalization (All Nuclei)\t\t\tColocalization (All Red Positive)\t\t\tColocalization "
    "(All Green Positive)\t\t\tColocalization (Exclude Double Negative)\n";

// The second column line of each colocalization method, in their order.
constexpr const char* kColocalizationViewColumns[3] = {
    "\tArea Avg.\tStd.\tStd. Err\tArea Avg.\tStd.\tStd. Err.\tArea Avg.\tStd.\tStd. Err.\tArea Avg.\tStd.\tStd. "
    "Err.\tArea Avg.\tStd.\tStd. Err.\tArea Avg.\tStd.\tStd. Err\tArea Avg.\tStd.\tStd. Err\tArea Avg.\tStd.\tStd. "
    "Err\tArea Avg.\tStd.\tStd. Err\n",
    "\tRed Avg.\tStd.\tStd. Err\tRed Avg.\tStd.\tStd. Err.\tRed Avg.\tStd.\tStd. Err.\tRed Avg.\tStd.\tStd. "
    "Err.\tRed Avg.\tStd.\tStd. Err.\tRed Avg.\tStd.\tStd. Err\tRed Avg.\tStd.\tStd. Err\tRed Avg.\tStd.\tStd. "
    "Err\tRed Avg.\tStd.\tStd. Err\n",
    "\tGreen Avg.\tStd.\tStd. Err\tGreen Avg.\tStd.\tStd. Err.\tGreen Avg.\tStd.\tStd. Err.\tGreen "
    "Avg.\tStd.\tStd. Err.\tGreen Avg.\tStd.\tStd. Err.\tGreen Avg.\tStd.\tStd. Err\tGreen Avg.\tStd.\tStd. "
    "Err\tGreen Avg.\tStd.\tStd. Err\tGreen Avg.\tStd.\tStd. Err\n",
};

// Quantities of a Top-Bottom or spot block, in column order: telomere,
// telomere/centromere, centromere, telomere/DNA, DNA.
constexpr std::array<Quantity, 5> kTopBottomQuantities = {Quantity::Telomere, Quantity::TelomereOverCentromere,
                                                          Quantity::Centromere, Quantity::TelomereOverDna,
                                                          Quantity::Dna};
// Quantities of a colocalization block, in column order.
constexpr std::array<Quantity, 9> kColocalizationQuantities = {Quantity::RedPositive,
                                                               Quantity::GreenPositive,
                                                               Quantity::AllPixels,
                                                               Quantity::RedDoublePositive,
                                                               Quantity::GreenDoublePositive,
                                                               Quantity::ColocalizationOfAll,
                                                               Quantity::ColocalizationOfRedPositive,
                                                               Quantity::ColocalizationOfGreenPositive,
                                                               Quantity::ColocalizationExcludingDoubleNegative};

}  // namespace

QByteArray ExportNumber(double value)
{
    // CFormatAppend formats through the C locale, so the decimal point is always '.'.
    QByteArray text;
    CFormatAppend(text, "%7.3f", value);
    // Truncation cuts characters and does not round: 123456.0 formats as "123456.000" and is kept
    // as "123456.0", while -3.25 gives " -3.250", which is untouched.
    text.truncate(8);
    return text;
}

QString DefaultExportPath(const QString& imagePath)
{
    // Only a final ".xls" makes the path a report already: a folder such as
    // "run.xls_data" must not make the dialog offer the image file itself.
    if (imagePath.endsWith(QLatin1String(".xls"), Qt::CaseSensitive))
        return imagePath;
    // The check is case-sensitive, so "cells.tif" becomes "cells.tif.xls" and "a.XLS" becomes
    // "a.XLS.xls".
    return imagePath + QLatin1String(".xls");
}

QString RawFileName(const QString& summaryFileName)
{
    const QLatin1String xls(".xls");
    if (summaryFileName.endsWith(xls, Qt::CaseSensitive))
        return summaryFileName.left(summaryFileName.size() - xls.size()) + QLatin1String(".raw.xls");
    // No dot is added: "run.txt" becomes "run.txtraw.xls".
    return summaryFileName + QLatin1String("raw.xls");
}

QByteArray WithCrLf(const QByteArray& text)
{
    // Sized exactly, with one extra byte per '\n': "a\nb\n" (4 bytes) becomes "a\r\nb\r\n" (6
    // bytes). A '\r' already before a '\n' still gets another one.
    QByteArray out(text.size() + text.count('\n'), Qt::Uninitialized);
    char* to = out.data();
    for (const char c : text) {
        if (c == '\n')
            *to++ = '\r';
        *to++ = c;
    }
    return out;
}

TextExport::TextExport(const AnalysisState& state, UserPrompts& prompts, ExportSource source)
    : state_(state), prompts_(prompts), source_(std::move(source)), imagePath_(source_.imagePath.toUtf8())
{
}

// ---- the texts ------------------------------------------------------------------------

void TextExport::WriteHeader(QByteArray& text) const
{
    const QDate date = source_.localTime.date();
    const QTime time = source_.localTime.time();
    // Month, day, then only the last two digits of the year.
    CFormatAppend(text, "date:%02d/%02d/%02d\ttime:%02d:%02d:%02d\n", date.month(), date.day(), date.year() % 100,
                  time.hour(), time.minute(), time.second());
    text += "Image Name:";
    text += imagePath_;
    text += "\nSoftware Name:";
    text += source_.modulePath.toUtf8();
    text += "\nRed Threshold=";
    text += ExportNumber(state_.thresholdRed);
    text += "\nGreen Threshold=";
    text += ExportNumber(state_.thresholdGreen);
    text += "\nBlue Threshold=";
    text += ExportNumber(state_.thresholdBlue);
    text += '\n';
    if (state_.excludeDonutHoles)
        text += "*Black hole within the nuclei is excluded.";
    // Written even when the donut line is not, so the header always has seven lines.
    text += '\n';
}

void TextExport::appendBanner(QByteArray& text, const char* title)
{
    text += '\n';
    text += kStars;
    text += "\n*****          ";
    text += title;
    text += "                ******\n";
    text += kStars;
    text += '\n';
}

void TextExport::appendRows(QByteArray& text, Method method, std::span<const Quantity> quantities) const
{
    // Writes the label and path, then a mean and deviation per quantity. The lambdas passed in
    // choose the table, because the group tables are indexed [group][quantity][method] but the
    // ratio tables [method][quantity].
    const auto row = [&](const char* label, auto first, auto second) {
        text += label;
        text += imagePath_;
        for (std::size_t i = 0; i < quantities.size(); ++i) {
            const Quantity q = quantities[i];
            text += '\t';
            text += ExportNumber(first(q));
            text += '\t';
            text += ExportNumber(second(q));
            // With the five Top-Bottom quantities, a row has the label cell plus 5×3−1 = 14 cells.
            if (i + 1 < quantities.size())
                text += '\t';  // the empty "Std. Err." column
        }
        text += '\n';
    };
    // A negative last-nucleus index means the group is empty; its row is skipped, and so is the
    // A/B row.
    const bool hasA = state_.lastNucleiA >= 0;
    const bool hasB = state_.lastNucleiB >= 0;
    if (hasA)
        row("A:", [&](Quantity q) { return state_.groupMean[0][q][method]; },
            [&](Quantity q) { return state_.groupStd[0][q][method]; });
    if (hasB)
        row("B:", [&](Quantity q) { return state_.groupMean[1][q][method]; },
            [&](Quantity q) { return state_.groupStd[1][q][method]; });
    if (hasA && hasB)
        row("A/B:", [&](Quantity q) { return state_.ratioAB[method][q]; },
            [&](Quantity q) { return state_.ratioErrorAB[method][q]; });
}

void TextExport::WriteMethodBlocks(QByteArray& text) const
{
    for (const Method m : kMethods) {
        // SummaryText calls WriteColocalizationBlocks after this, which puts the colocalization
        // blocks last.
        if (isColocalization(m))
            continue;  // blocks of their own, after these
        appendBanner(text, kMethodTitles[indexOf(m)]);
        text += kTopBottomColumns;
        appendRows(text, m, kTopBottomQuantities);
    }
}

void TextExport::WriteColocalizationBlocks(QByteArray& text) const
{
    // The index i picks both the method and its second column line, so the two tables must share
    // one order.
    for (std::size_t i = 0; i < kColocalizationMethods.size(); ++i) {
        const Method m = kColocalizationMethods[i];
        appendBanner(text, kMethodTitles[indexOf(m)]);
        text += kColocalizationColumns;
        text += kColocalizationViewColumns[i];
        appendRows(text, m, kColocalizationQuantities);
    }
}

void TextExport::WriteHistogramBlocks(QByteArray& text) const
{
    // Never past the tables, whatever the counts say.
    const int lastA = std::min(state_.lastNucleiA, kMaxNuclei - 1);
    // A group with last index −1 gives no columns.
    const int lastB = std::min(state_.lastNucleiB, kMaxNuclei - 1);
    for (int block = 0; block < 3; ++block) {
        const auto bins = [block](const NucleiRecord& r) -> const std::uint32_t* {
            return block == 0 ? r.dnaHistogram : block == 1 ? r.telomereHistogram : r.centromereHistogram;
        };
        appendBanner(text, kHistogramTitles[block]);
        // "Group A" is followed by lastA+1 tabs, so "Group B" starts above B's first nucleus. With
        // lastA = 2, A's Nuc0 to Nuc2 fill columns 1–3 and "Group B" lands in column 4.
        text += "Group A";
        for (int i = 0; i <= lastA; ++i)
            text += '\t';
        text += "Group B\n";
        for (int i = 0; i <= lastA; ++i)
            CFormatAppend(text, "Nuc%d\t", i);
        for (int i = 0; i <= lastB; ++i)
            CFormatAppend(text, "Nuc%d\t", i);
        text += '\n';
        // One line per bin for all 256 bins, each cell followed by a tab, so every line ends in a
        // tab.
        for (int bin = 0; bin < 256; ++bin) {
            for (int i = 0; i <= lastA; ++i)
                CFormatAppend(text, "%u\t", bins(state_.nucleiA[i])[bin]);
            for (int i = 0; i <= lastB; ++i)
                CFormatAppend(text, "%u\t", bins(state_.nucleiB[i])[bin]);
            text += '\n';
        }
    }
}

QByteArray TextExport::SummaryText() const
{
    QByteArray text;
    WriteHeader(text);
    WriteMethodBlocks(text);
    WriteColocalizationBlocks(text);
    text += '\n';
    // Converted once, after every block is in, so no block needs to know about CR LF.
    return WithCrLf(text);
}

QByteArray TextExport::RawText() const
{
    QByteArray text;
    WriteHeader(text);
    WriteHistogramBlocks(text);
    text += '\n';
    return WithCrLf(text);
}

// ---- the files --------------------------------------------------------------------------

bool TextExport::WriteSummaryFile(const QString& folder, const QString& fileName) const
{
    return appendToFile(folder, fileName, SummaryText());
}

bool TextExport::WriteRawFile(const QString& folder, const QString& summaryFileName) const
{
    const QString rawName = RawFileName(summaryFileName);
    // The raw file goes in the same folder as the summary, under the derived name.
    return appendToFile(folder, rawName, RawText());
}

bool TextExport::appendToFile(const QString& folder, const QString& fileName, const QByteArray& bytes) const
{
    const auto report = [&](const char* why) {
        prompts_.messageBox(fileName + QString::fromLatin1(why), QString::fromLatin1(kErrorCaption),
                            UserPrompts::Buttons::Ok, UserPrompts::Icon::Error);
        return false;
    };
    // An empty folder uses fileName as given, so a relative name resolves against the current
    // directory.
    QFile file(folder.isEmpty() ? fileName : QDir(folder).filePath(fileName));
    // Every write goes to the end: what the file holds stays as it is.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return report(kNotOpenedText);
    // The size before writing is what the rollback below returns the file to.
    const qint64 before = file.size();
    if (file.write(bytes) != bytes.size()) {
        // Take back the part that went out, so the file ends with a whole export.
        // Not looked at: the write failure is reported below either way.
        if (file.size() > before)
            (void)file.resize(before);
        // Closed before the message box, so the file is not held open while the user reads it.
        file.close();
        return report(kNotWrittenText);
    }
    file.close();
    // An error left on the file by close is reported too; in that case the bytes were counted as
    // written and the file is not shrunk.
    if (file.error() != QFileDevice::NoError)
        return report(kNotWrittenText);
    return true;
}

}  // namespace zelvora
