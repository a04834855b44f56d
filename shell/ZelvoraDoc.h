#pragma once
// The document of one window: the image it shows, an untouched copy of that image's
// pixels as loaded, and the image's path. Its file is the analysis file (".zlv"),
// which holds the image path, the thresholds, the exclude-holes flag and the
// outlines of both nucleus groups. Its views are the windows that show it; it goes
// away with the last of them.
//
// The document handles Save (57603), Save Analysis (57604) and File Info (105, the
// image file's facts) on its command table; its views take File Open (57601) and
// call OnFileOpen.

#include "platform/imaging/ImageLibrary.h"
#include "shell/CommandTable.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace zelvora {

class ZelvoraApp;
class ZelvoraView;

class ZelvoraDoc : public QObject {
    Q_OBJECT
public:
    // The user's texts; the message boxes carry the program's title and an OK button.
    static const char* const kMessageCaption;
    static const char* const kUnexpectedFormatText;
    static const char* const kOpenFailedText;
    static const char* const kSaveFailedText;
    static const char* const kNoImageToSaveText;
    static const char* const kNotAnalysedImageText;
    // A save refused because the image's path does not fit in an analysis file:
    // kSaveFailedText, then why, with the file's limit.
    [[nodiscard]] static QString PathTooLongText();

    // app: the application whose shared state, prompts, dialog runner, recent-file
    // list and windows the document uses.
    explicit ZelvoraDoc(ZelvoraApp& app, QObject* parent = nullptr);
    // Deletes the image and its copy if the document still holds them.
    ~ZelvoraDoc() override;

    imaging::ImageHandle image = 0;         // the window's image, 0 none
    // The pixels as loaded, never painted on: every pixel-map build reads them.
    imaging::ImageHandle sourceImage = 0;
    QPointer<QWidget> annotationToolbar;    // the annotation palette made for the image
    imaging::DibHeader dibHeader;           // the image's header as of the last draw
    QString imagePath;

    // ---- the image ---------------------------------------------------------------
    // Loads the file as the document's image and makes its untouched copy; any
    // image held before is deleted. Returns the image library's error count (0 =
    // success); after a failure the document holds no image and the library's error
    // stack tells why.
    [[nodiscard]] int LoadImage(const QString& path);
    // Takes an image already loaded (the document owns it from here) and makes its
    // untouched copy. Returns the error count of the copy.
    [[nodiscard]] int AttachImage(imaging::ImageHandle loaded);
    // Deletes the image and its copy; both handles become 0.
    void DeleteImage();
    // Makes a change the image tools made to the image in the untouched copy too. A
    // copy that cannot follow (the sizes part) is dropped: builds then read the
    // image itself rather than pixels that are not its own.
    void RepeatOnSourceImage(const std::function<int(imaging::ImageHandle)>& change);

    // ---- the analysis file -------------------------------------------------------
    // Opening from the recent-file list or the command line: true when the file was
    // read. Reports a failure to the user.
    [[nodiscard]] bool OnOpenDocument(const QString& path);
    // Reads the analysis file into the shared state and this document's imagePath,
    // then opens its image in the current window and replays the stored nuclei
    // there; the idle step then closes the surplus window. A file that cannot be
    // read, or is not an analysis file the program would write, is reported and
    // changes nothing. An empty file counts as read with nothing in it: the shared
    // analysis and imagePath stay as they are, and the image of imagePath is opened
    // (for a new document an empty path, whose load fails). Returns 1 when the file
    // was read, else 0.
    int OpenAnalysis(const QString& path);
    // Writes the analysis file (this document's imagePath and the shared state's
    // thresholds, flag and outlines) to path and puts path on the recent-file list.
    // The document's own path and title stay. A failure is reported (an image path
    // too long for the file with its reason), leaves an existing file as it was and
    // is not put on the list; false then.
    bool SaveAnalysis(const QString& path);
    // The file's bytes as SaveAnalysis writes them; nullopt when the image path is
    // too long to be stored.
    [[nodiscard]] std::optional<QByteArray> analysisFileBytes() const;

    // ---- commands ------------------------------------------------------------------
    // File Open of view, one of this document's views: an analysis file (".zlv") is
    // read and its image opened; any other file is opened as an image from view. The
    // file dialog comes over view.
    void OnFileOpen(ZelvoraView& view);
    // Save Analysis: stores the analysis under a name made from the image's file
    // name in the analysis folder, without asking.
    void OnSaveAnalysis();
    // Save (Ctrl+S, the toolbar button): writes the analysis file to the document's
    // file, asking for one first when it has none.
    void OnFileSave();
    // Why this document has no analysis to save, or nullptr when it has one. The
    // nuclei of the shared state belong to the image the pixel map was built from:
    // a document without an image, or whose image is another one, has none. Both
    // saves refuse with this text.
    [[nodiscard]] const char* saveRefusal() const;

    // The path Save Analysis uses for an image's file name: blanks become "_", "*"
    // "x" and "/" "div", in the analysis folder of "Toolkit.ini" ("Load Options",
    // "InitialZlvDirectory", which becomes the current directory; the current directory
    // when unset or not a folder),
    // ending in ".zlv", or ".0.zlv", ".1.zlv"... while a file of the name exists.
    [[nodiscard]] static QString MakeAnalysisFileName(const QString& fileName);

    // "Zelvora1", "Zelvora2"... for a new document, the file name for an opened one.
    [[nodiscard]] const QString& title() const { return title_; }
    void setTitle(const QString& title);
    // The file the document was opened from or saved to ("" for a new document);
    // sets the title to its file name.
    [[nodiscard]] const QString& pathName() const { return pathName_; }
    void setPathName(const QString& path);
    [[nodiscard]] bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // Redraws every view of the document (pixels, marks or the zoom changed).
    virtual void RefreshViews();

    [[nodiscard]] const std::vector<ZelvoraView*>& views() const { return views_; }
    void addView(ZelvoraView* view);
    // The document deletes itself (later) when its last view goes.
    void removeView(ZelvoraView* view);

    [[nodiscard]] CommandTable& commands() { return commands_; }

signals:
    // The title or the number of views changed: the frames retitle themselves.
    void framesChanged();

private:
    [[nodiscard]] ZelvoraView* activeView() const;
    [[nodiscard]] QWidget* dialogParent() const;
    void showMessage(const char* text) const;
    void showMessage(const QString& text) const;
    [[nodiscard]] bool writeAnalysisFile(const QString& path) const;
    void addToRecentFiles(const QString& path) const;
    [[nodiscard]] bool askSavePath(QString& path) const;

    ZelvoraApp& app_;
    QString title_;
    QString pathName_;
    bool modified_ = false;
    std::vector<ZelvoraView*> views_;
    CommandTable commands_;
};

}  // namespace zelvora
