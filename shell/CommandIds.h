#pragma once
// The program's command identifiers. They name the menu items, toolbar buttons and
// keys; the numbers are kept because the status texts, the toolbar layout and the
// command routing are keyed by them.

#include <array>

namespace zelvora::cmd {

// ---- file ----------------------------------------------------------------------
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 57602;
inline constexpr int FileSave = 57603;
inline constexpr int SaveAnalysis = 57604;
inline constexpr int FilePrint = 57607;         // the view's standard printing (Ctrl+P)
inline constexpr int FilePrintDirect = 57608;   // printing of the /p command-line switch
inline constexpr int FilePrintPreview = 57609;
inline constexpr int RecentFile1 = 57616;       // "Recent File" and the entries after it
inline constexpr int RecentFileCount = 4;
inline constexpr int AppExit = 57665;
inline constexpr int PrintImage = 134;          // File > Print
inline constexpr int ToolbarPrint = 31781;
inline constexpr int FileInfo = 105;            // the image file's facts; no menu item, button or key

// ---- edit ----------------------------------------------------------------------
inline constexpr int EditCopy = 57634;
inline constexpr int EditCut = 57635;
inline constexpr int EditPaste = 57637;
inline constexpr int EditUndo = 57643;
// The annotation marks; no menu item, button or key.
inline constexpr int DeleteSelectedMarks = 127;
inline constexpr int SelectAllMarks = 155;
inline constexpr int ExportAnnotations = 160;
inline constexpr int ImportAnnotations = 161;
inline constexpr int BurnInAnnotations = 162;
inline constexpr int MarkProperties = 31772;

// ---- window --------------------------------------------------------------------
inline constexpr int WindowNew = 57648;
inline constexpr int WindowArrange = 57649;
inline constexpr int WindowCascade = 57650;
inline constexpr int WindowTile = 57651;

// ---- view and help -------------------------------------------------------------
inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;
inline constexpr int AppAbout = 57664;
inline constexpr int HelpTopics = 57667;
inline constexpr int ContextHelp = 57669;
inline constexpr int Help = 57670;

// ---- application ---------------------------------------------------------------
inline constexpr int PrintSettings = 31776;
inline constexpr int ToggleAnnotationToolbar = 31780;

// ---- analysis (view) -----------------------------------------------------------
inline constexpr int TurnOnRed = 31814;
inline constexpr int TurnOnGreen = 31815;
inline constexpr int TurnOnBlue = 31816;
inline constexpr int Top5Bot20 = 31818;
inline constexpr int Top5Bot40 = 31819;
inline constexpr int Top20Bot20 = 31820;
inline constexpr int Top20Bot40 = 31821;
inline constexpr int Top40Bot40 = 31822;
inline constexpr int SpotIntensity = 31823;
inline constexpr int SpotArea = 31824;
inline constexpr int SpotIntegrate = 32825;
inline constexpr int SetSpotThresholds = 31811;
inline constexpr int ColocalizationArea = 32834;
inline constexpr int ColocalizationRed = 32835;
inline constexpr int ColocalizationGreen = 32836;
inline constexpr int WriteDataToExcel = 31801;
inline constexpr int ShowHideNucleiTag = 32826;
inline constexpr int Zoom = 31813;
inline constexpr int ShowDoublePositive = 32828;
inline constexpr int TagGreenPositive = 32838;
inline constexpr int TagRedPositive = 32839;
inline constexpr int AboutDonutHole = 31802;
inline constexpr int AboutTopBottom = 32827;
inline constexpr int AboutSpotAnalysis = 31810;
inline constexpr int AboutColocalization = 32837;
inline constexpr int ThresholdUp = 31807;
inline constexpr int ThresholdDown = 31808;
inline constexpr int CommitThreshold = 31717;
inline constexpr int ZoomIn = 31788;
inline constexpr int ZoomOut = 31789;
// The pixel map of the view's image; no menu item, button or key.
inline constexpr int ScanColumn = 4124;
inline constexpr int BuildPixelMap = 4132;

// ---- image tools (view); no menu item, button or key ------------------------------
inline constexpr int FlipImageMode0 = 171;
inline constexpr int FlipImageMode1 = 172;
inline constexpr int CropImage = 174;
inline constexpr int RotateImage = 175;
inline constexpr int ReadPixelDemo = 4118;
inline constexpr int ReadRectDemo = 4126;
inline constexpr int ReadLineDemo = 4128;
inline constexpr int AreaStatisticDemo = 4131;
inline constexpr int LoadPalette = 31124;
inline constexpr int SavePalette = 31125;
inline constexpr int PaletteEditor = 31126;
inline constexpr int TestPattern = 31774;

// ---- mark commands (view); no menu item, button or key -----------------------------
// Each puts one mark of one type where "Position Mark" says.
inline constexpr int CreateFilledRectangle = 107;
inline constexpr int CreateHollowRectangle = 108;
inline constexpr int CreateStraightLine = 109;
inline constexpr int CreateStar = 110;
inline constexpr int CreateRandomWalk = 31771;
inline constexpr int CreateFilledEllipse = 112;
inline constexpr int CreateHollowEllipse = 113;
inline constexpr int CreateFilledPolygon = 114;
inline constexpr int CreateHollowPolygon = 115;
inline constexpr int CreateHotSpot = 116;
inline constexpr int CreateArrow = 118;
inline constexpr int CreateTextStamp = 122;
inline constexpr int CreateButton = 123;
inline constexpr int CreateNote = 159;
inline constexpr int CreatePinUpText = 164;
inline constexpr int CreateEncryption = 177;
inline constexpr int CreateRuler = 179;
inline constexpr int CreateProtractor = 181;
// A one-pixel highlight on every pixel of a chosen value, or of it and above.
inline constexpr int MarkPixelsAtLeast = 31777;
inline constexpr int MarkPixelsEqual = 31778;

// The main toolbar from left to right; 0 is a separator.
inline constexpr std::array<int, 35> kToolbar = {
    FileNew,         FileOpen,      FileSave,           0,
    EditCut,         EditCopy,      EditPaste,          0,
    ToolbarPrint,    AppAbout,      ContextHelp,        0,
    TurnOnRed,       TurnOnGreen,   TurnOnBlue,         0,
    Top5Bot20,       Top5Bot40,     Top20Bot20,         Top20Bot40,
    Top40Bot40,      SpotIntensity, SpotArea,           SpotIntegrate,
    SetSpotThresholds, ColocalizationArea, ColocalizationRed, ColocalizationGreen,
    0,               WriteDataToExcel, ShowHideNucleiTag, Zoom,
    ShowDoublePositive, TagGreenPositive, TagRedPositive};

}  // namespace zelvora::cmd
