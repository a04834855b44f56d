#pragma once
// What an image open does with the analysis: it marks the open as begun (File Open is
// no longer offered), builds the pixel map of an image the analysis can take, and then
// replays the nuclei of an analysis file just read or starts the DNA threshold step;
// an analysis that can no longer be replayed is dropped. Also the analysis side of
// File Open, of reading an analysis file and of a new document window.

#include "core/AnalysedView.h"
#include "core/PixelMap.h"
#include "core/ViewContext.h"

#include <QString>

namespace zelvora {

class AnalysisEngine;
struct AnalysisFile;

class ImageOpenAnalysis {
public:
    // The notice for an image shown without analysis (caption kImageOpenCaption).
    static const char* const kImageOpenCaption;
    static const char* const kNotColourImageFormat;  // bits per pixel
    static const char* const kImageTooLargeFormat;   // width, height

    // The pixel map of an image just put into its window.
    struct OpenedImageMap {
        QString refusal;     // why the analysis does not take the image, "" when it does
        bool built = false;  // the map describes the image
    };
    // What the open went on with once the image was shown.
    enum class Outcome { NotAnalysed, Replayed, DnaThresholdStep };

    explicit ImageOpenAnalysis(AnalysisEngine& engine) : engine_(engine) {}

    // Why the analysis cannot take image (not 24-bit colour, larger than the map), or
    // an empty text when it can.
    [[nodiscard]] static QString ImageRefusal(imaging::ImageHandle image);

    // File Open has a file from the user: image opens are offered again, and an image
    // file (not an analysis file) ends any analysis waiting for its replay.
    void FileOpenChosen(bool analysisFile);
    // An analysis file was read: its thresholds, flag and groups replace the state's,
    // the map's cells of the old nuclei go back to plain DNA, and the analysis waits
    // for the open of its image, in which new views keep what was read.
    void AcceptAnalysisFile(const AnalysisFile& content);
    // An empty analysis file was read: it holds nothing, so the analysis stays as it is
    // and waits for the open of its image as a file's would.
    void AcceptEmptyAnalysisFile();
    // A new document window starts a fresh analysis, except that an analysis file
    // being opened keeps what it read for its replay, and a further window onto the
    // analysed image (Window > New Window) shows the same nuclei and goes on with them.
    void StartNewView(const ViewContext& view);
    // The window that carried an analysis file is surplus once its image is shown; the
    // next idle step closes it. Take reports whether that close is due and ends it.
    void MarkSurplusWindow();
    [[nodiscard]] bool TakeSurplusWindow();

    // An image open has begun: File Open is no longer offered.
    void BeginImageOpen();
    // Builds the map of the view's document image, the image an open put into its
    // window, from its analysis copy (sourceCopied false when the copy could not be
    // made).
    [[nodiscard]] OpenedImageMap BuildOpenedImageMap(const ViewContext& view, bool sourceCopied);
    // After the image is shown: a map built (the view is now the analysed one) replays
    // a waiting analysis or else starts the DNA threshold step; without a map a waiting
    // analysis is dropped and a refused image is explained. The caller redraws the
    // views after a replay.
    Outcome FinishImageOpen(const ViewContext& view, const OpenedImageMap& map);

    // Stores and measures again every nucleus read from the file, group A then B, in
    // their stored order (numbers close up over rejected ones), on the view's document
    // image, then runs the red and green spot checks and clears analysisLoaded. The
    // caller redraws the views.
    void ReplayAnalysis(const AnalysedView& view);
    // An analysis waiting for its replay is dropped: both groups empty and
    // analysisLoaded cleared. Nothing happens when none is waiting.
    void DiscardWaitingAnalysis();

private:
    void replayGroup(const AnalysedView& view, int groupCode);

    AnalysisEngine& engine_;
};

}  // namespace zelvora
