#pragma once
// Write Data to Excel, a command of every view: refreshes the Statistic Summary,
// asks where to put the summary file and appends it there, then, on request, the
// raw-histogram file and an analysis file. When the statistics cannot be produced
// yet, the export waits and runs after the next successful refresh.

namespace zelvora {

class AnalysisState;
class ZelvoraApp;
class ZelvoraView;
struct CommandState;

// The save dialog's filter and the two questions after the summary is written.
inline constexpr char kExcelFilter[] = "Excel File (*.xls)";
inline constexpr char kWriteRawText[] = "Write Raw data also? [Y]/N? ";
inline constexpr char kWriteRawCaption[] = "Write Raw ?";
inline constexpr char kSaveAnalysisText[] = "Save Analysis also? [Y]/N? ";
inline constexpr char kSaveAnalysisCaption[] = "Save Analysis (*.zlv)?";

void OnWriteDataToExcel(ZelvoraApp& app, ZelvoraView& view);
// Offered while a group holds a nucleus.
void OnUpdateWriteDataToExcel(const AnalysisState& state, CommandState& command);

}  // namespace zelvora
