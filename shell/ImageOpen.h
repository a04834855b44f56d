#pragma once
// Putting an image into a window for analysis: the load, the window (a new one when
// the current document already shows an image), the 125 % zoom, the tool palette,
// the pixel map, then the replay of an analysis file just read or the DNA threshold
// step. Images the analysis cannot take are shown without a pixel map.

#include <QString>

namespace zelvora {

class AnalysisState;
class ZelvoraApp;
class ZelvoraView;
struct CommandState;

// The message texts of the images shown without analysis (caption kImageOpenCaption).
extern const char* const kImageOpenCaption;
extern const char* const kNotColourImageFormat;  // bits per pixel
extern const char* const kImageTooLargeFormat;   // width, height

// Opens path from view, the view of the current window (or with no window open).
// False when the file could not be loaded: the failure is reported and an analysis
// waiting for its replay is discarded.
bool OpenImage(ZelvoraApp& app, ZelvoraView& view, const QString& path);

// Stores and measures again every nucleus read from an analysis file, group A then
// group B, in the image of target; then the spot checks run.
void ReplayAnalysis(ZelvoraApp& app, ZelvoraView& target);

// File Open is offered only until the first image open of the run.
void OnUpdateFileOpen(const AnalysisState& state, CommandState& command);

}  // namespace zelvora
