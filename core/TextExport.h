#pragma once
// Write Data to Excel: the summary file (group means, deviations and A/B ratios of
// all eleven methods) and the raw file (the three pixel histograms of every selected
// nucleus), tab-separated text a spreadsheet opens directly. Both start with the same
// header and are appended to, so one file collects the results of many images.
//
// A file's text is composed whole in memory with "\n" line ends; the file receives
// it with CR LF line ends, in one write at its end. Every number goes through the C
// locale, whatever the user's language settings.

#include "core/Methods.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <span>

namespace zelvora {

class AnalysisState;
class UserPrompts;

// What an export writes besides the analysis state.
struct ExportSource {
    QDateTime localTime;  // the date and time of the header
    QString imagePath;    // the image the selection was made on
    QString modulePath;   // the running program's file
};

// "%7.3f" of value, of which only the first 8 characters are kept: 50 gives
// " 50.000", 1234.5678 "1234.568", 12345.678 "12345.67".
[[nodiscard]] QByteArray ExportNumber(double value);

// The name the save dialog offers for an image: the image path with ".xls" appended,
// or the path itself when it already ends in ".xls".
[[nodiscard]] QString DefaultExportPath(const QString& imagePath);

// The raw file's name for a summary file's name (no folder): a final ".xls" becomes
// ".raw.xls"; any other name gets "raw.xls" appended.
[[nodiscard]] QString RawFileName(const QString& summaryFileName);

// "\n" becomes CR LF, as a file written in text mode receives its text.
[[nodiscard]] QByteArray WithCrLf(const QByteArray& text);

class TextExport {
public:
    // The message boxes of a file that was not written (after the file's name).
    static const char* const kNotOpenedText;
    static const char* const kNotWrittenText;
    static const char* const kErrorCaption;

    // The raw file's block titles, in their order.
    static const char* const kHistogramTitles[3];

    TextExport(const AnalysisState& state, UserPrompts& prompts, ExportSource source);

    // ---- the texts ("\n" line ends) -----------------------------------------------------
    // The seven header lines both files start with.
    void WriteHeader(QByteArray& text) const;
    // The blocks of the Top-Bottom and spot methods: telomere, telomere/centromere,
    // centromere, telomere/DNA and DNA means of each group and their A/B ratios.
    void WriteMethodBlocks(QByteArray& text) const;
    // The blocks of the colocalization methods: the nine colocalization quantities.
    void WriteColocalizationBlocks(QByteArray& text) const;
    // The DNA, telomere and centromere histograms of every nucleus, group A first.
    void WriteHistogramBlocks(QByteArray& text) const;

    // The whole text each file receives, CR LF line ends.
    [[nodiscard]] QByteArray SummaryText() const;
    [[nodiscard]] QByteArray RawText() const;

    // ---- the files -----------------------------------------------------------------------
    // Appends the summary text to folder/fileName, creating the file when there is
    // none. A file that cannot be opened, or does not take every byte (a full disk),
    // is reported in a message box and left as it was; false then.
    bool WriteSummaryFile(const QString& folder, const QString& fileName) const;
    // The same for the raw text, under RawFileName(summaryFileName) in folder.
    bool WriteRawFile(const QString& folder, const QString& summaryFileName) const;

private:
    // One block's opening: a blank line and the banner between two lines of stars.
    static void appendBanner(QByteArray& text, const char* title);
    // The A, B and A/B rows of method over the quantities given.
    void appendRows(QByteArray& text, Method method, std::span<const Quantity> quantities) const;
    bool appendToFile(const QString& folder, const QString& fileName, const QByteArray& bytes) const;

    const AnalysisState& state_;
    UserPrompts& prompts_;
    ExportSource source_;
    QByteArray imagePath_;  // the path as the files show it
};

}  // namespace zelvora
