#pragma once
// Putting an image into a window for analysis: the load, the window (a new one when
// the current document already shows an image), the 125 % zoom, the tool palette;
// then the engine's part: the pixel map, and the replay of an analysis file just read
// or the DNA threshold step. Images the analysis cannot take are shown without a
// pixel map.

#include <QString>

namespace zelvora {

class AnalysisState;
class ZelvoraApp;
class ZelvoraView;
struct CommandState;

// The view's OpenImage, asked for from view: loads path into the current window
// (made when none is open, a new one when its document already shows an image);
// view only owns the failure's report. The view the image went into; nullptr when
// the file could not be loaded: the failure is reported and an analysis waiting for
// its replay is discarded.
ZelvoraView* OpenImageInCurrentWindow(ZelvoraApp& app, ZelvoraView& from, const QString& path);

// The view's File Open is offered only until the first image open of the run.
void OnUpdateFileOpen(const AnalysisState& state, CommandState& command);

}  // namespace zelvora
