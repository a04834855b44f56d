#include "shell/ZelvoraDoc.h"

#include "core/AnalysisEngine.h"
#include "core/AnalysisFile.h"
#include "core/AnalysisRules.h"
#include "core/ImageOpenAnalysis.h"
#include "core/AnalysisState.h"
#include "core/UserPrompts.h"
#include "shell/CommandIds.h"
#include "platform/system/IniFile.h"
#include "shell/FileInfoDialog.h"
#include "shell/MainFrm.h"
#include "shell/OpenDialog.h"
#include "platform/system/SplitPath.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <functional>

namespace zelvora {

const char* const ZelvoraDoc::kMessageCaption = "Zelvora";
const char* const ZelvoraDoc::kUnexpectedFormatText = "Unexpected file format.";
const char* const ZelvoraDoc::kOpenFailedText = "Failed to open document.";
const char* const ZelvoraDoc::kSaveFailedText = "Failed to save document.";
const char* const ZelvoraDoc::kNoImageToSaveText =
    "This window shows no image, so there is no analysis to save.";
const char* const ZelvoraDoc::kNotAnalysedImageText =
    "This window's image is not the one being analysed, so there is no analysis to save.";

QString ZelvoraDoc::PathTooLongText()
{
    return QString::fromLatin1(kSaveFailedText) +
           QStringLiteral("\nThe image's path is too long to be kept in an analysis file, which holds at most %1 "
                          "characters.")
               .arg(kMaxAnalysisPathBytes);
}

namespace {

const QString kZlvExtension = QStringLiteral(".zlv");
const QString kZlvFilter = QStringLiteral("Zelvora (*.zlv)");

// What reading an analysis file gave.
struct ReadOutcome {
    enum class Kind { Failed, Empty, Read } kind = Kind::Failed;
    std::optional<AnalysisFile> content;  // when Read
};

// Reads the analysis file, telling the user why not when it cannot be read. An empty
// file counts as opened with nothing in it.
ReadOutcome readAnalysisFile(const QString& path, const std::function<void(const char*)>& report)
{
    ReadOutcome outcome;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report(ZelvoraDoc::kOpenFailedText);
        return outcome;
    }
    // The analysis is the sequence at the file's start; bytes after it are not looked
    // at, so no more is read than the longest sequence (nor from a device that never
    // ends).
    const QByteArray bytes = file.read(MaxAnalysisFileSize());
    if (file.error() != QFileDevice::NoError) {
        report(ZelvoraDoc::kOpenFailedText);
        return outcome;
    }
    if (bytes.isEmpty()) {
        outcome.kind = ReadOutcome::Kind::Empty;
        return outcome;
    }
    outcome.content = ReadAnalysisFile(bytes);
    if (!outcome.content)
        report(ZelvoraDoc::kUnexpectedFormatText);
    else
        outcome.kind = ReadOutcome::Kind::Read;
    return outcome;
}

}  // namespace

ZelvoraDoc::ZelvoraDoc(ZelvoraApp& app, QObject* parent) : QObject(parent), app_(app)
{
    commands_.set(cmd::FileSave, [this] { OnFileSave(); });
    // Enabled by the main window's menu rule (an image has been drawn).
    commands_.set(cmd::SaveAnalysis, [this] { OnSaveAnalysis(); });
    commands_.set(cmd::FileInfo, [this] { ShowFileInfo(app_.dialogs(), dialogParent(), imagePath); });
}

ZelvoraDoc::~ZelvoraDoc()
{
    DeleteImage();
}

// ---- the image ----------------------------------------------------------------------

int ZelvoraDoc::LoadImage(const QString& path)
{
    imaging::ImageHandle loaded = 0;
    const int errors = imaging::ImageLoadFile(path, loaded);
    if (errors != 0) {
        DeleteImage();
        return errors;
    }
    return AttachImage(loaded);
}

int ZelvoraDoc::AttachImage(imaging::ImageHandle loaded)
{
    if (loaded == image)
        return 0;
    DeleteImage();
    image = loaded;
    imaging::ImageHandle copy = 0;
    const int errors = imaging::ImageCopy(loaded, copy);
    if (errors == 0)
        sourceImage = copy;
    return errors;
}

void ZelvoraDoc::DeleteImage()
{
    // Handles are never reused, so deleting one that is already gone is harmless.
    if (image != 0)
        imaging::ImageDelete(image);
    if (sourceImage != 0)
        imaging::ImageDelete(sourceImage);
    image = 0;
    sourceImage = 0;
}

void ZelvoraDoc::RepeatOnSourceImage(const std::function<int(imaging::ImageHandle)>& change)
{
    if (sourceImage == 0 || image == 0)
        return;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits = 0;
    std::int32_t copyWidth = 0;
    std::int32_t copyHeight = 0;
    std::int32_t copyBits = 0;
    // Not looked at: a change refused alike by both (a crop that keeps nothing)
    // leaves them alike, and any other difference drops the copy below.
    (void)change(sourceImage);
    if (imaging::ImageGetDimensions(image, width, height, bits) == 0
        && imaging::ImageGetDimensions(sourceImage, copyWidth, copyHeight, copyBits) == 0 && width == copyWidth
        && height == copyHeight && bits == copyBits)
        return;
    imaging::ImageDelete(sourceImage);
    sourceImage = 0;
}

// ---- the analysis file ----------------------------------------------------------------

bool ZelvoraDoc::OnOpenDocument(const QString& path)
{
    return OpenAnalysis(path) == 1;
}

int ZelvoraDoc::OpenAnalysis(const QString& path)
{
    // The whole file is read and checked before anything of it reaches the state.
    AnalysisEngine* engine = app_.engine();
    if (engine == nullptr)
        return 0;
    ReadOutcome read = readAnalysisFile(path, [this](const char* text) { showMessage(text); });
    if (read.kind == ReadOutcome::Kind::Failed)
        return 0;

    // From here until the replay ends, new views keep what was read.
    if (read.kind == ReadOutcome::Kind::Read) {
        engine->imageOpen().AcceptAnalysisFile(*read.content);
        imagePath = QString::fromUtf8(read.content->imagePath);
    } else {
        // An empty file holds nothing to read: the analysis and this document's image
        // path stay as they are and wait for the image open like a file's.
        engine->imageOpen().AcceptEmptyAnalysisFile();
    }
    read.content.reset();
    SplitPath(path, app_.opened().openedDirectory, app_.opened().openedFileName, app_.opened().openedShortName);

    // A copy: the image open may change this document's path while it runs.
    const QString stored = imagePath;
    app_.ActiveViewOpenImage(stored);
    engine->imageOpen().MarkSurplusWindow();
    return 1;
}

std::optional<QByteArray> ZelvoraDoc::analysisFileBytes() const
{
    return WriteAnalysisFile(app_.state(), imagePath.toUtf8());
}

bool ZelvoraDoc::writeAnalysisFile(const QString& path) const
{
    const std::optional<QByteArray> bytes = analysisFileBytes();
    if (!bytes) {
        // Nothing is written: a path cut short would name another image.
        showMessage(PathTooLongText());
        return false;
    }
    // Written beside the target and renamed over it: a failure leaves any earlier
    // file whole.
    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size() && file.commit();
    if (!saved)
        showMessage(kSaveFailedText);
    return saved;
}

bool ZelvoraDoc::SaveAnalysis(const QString& path)
{
    if (!writeAnalysisFile(path))
        return false;
    addToRecentFiles(path);
    return true;
}

void ZelvoraDoc::addToRecentFiles(const QString& path) const
{
    app_.recentFiles().add(path);
    // Not looked at: the list in memory and the menu are right for this session.
    (void)app_.recentFiles().save();
    if (MainFrm* frame = app_.mainFrame())
        frame->rebuildRecentFiles();
}

// ---- commands -----------------------------------------------------------------------------

void ZelvoraDoc::OnFileOpen(ZelvoraView& view)
{
    QPointer<ZelvoraView> guarded(&view);
    QString path;
    if (!PromptOpenFile(app_.dialogs(), &view, path))
        return;
    AnalysisEngine* engine = app_.engine();
    if (engine == nullptr)
        return;
    const bool analysisFile = path.endsWith(kZlvExtension, Qt::CaseInsensitive);
    engine->imageOpen().FileOpenChosen(analysisFile);
    if (analysisFile) {
        // Not looked at: a file that cannot be read has shown its message already.
        (void)OpenAnalysis(path);
        return;
    }
    if (guarded)
        guarded->OpenImage(path);
}

const char* ZelvoraDoc::saveRefusal() const
{
    // Without an image there is nothing to name the file after, nor to replay.
    if (!imaging::ImageIsValid(image) || imagePath.isEmpty())
        return kNoImageToSaveText;
    // The nuclei were found in the image of the last pixel-map build; stored under
    // another image's path they would be replayed on the wrong pixels. Every view of
    // the document shows its image, so any of them answers.
    if (views_.empty() || !views_.front()->analysedView())
        return kNotAnalysedImageText;
    return nullptr;
}

void ZelvoraDoc::OnSaveAnalysis()
{
    if (const char* refusal = saveRefusal()) {
        showMessage(refusal);
        return;
    }
    SplitPath(imagePath, app_.opened().openedDirectory, app_.opened().openedFileName, app_.opened().openedShortName);
    SaveAnalysis(MakeAnalysisFileName(app_.opened().openedFileName));
}

void ZelvoraDoc::OnFileSave()
{
    if (const char* refusal = saveRefusal()) {
        showMessage(refusal);
        return;
    }
    QString path = pathName_;
    if (path.isEmpty() && !askSavePath(path))
        return;
    if (!writeAnalysisFile(path))
        return;
    setPathName(path);
    addToRecentFiles(path);
}

bool ZelvoraDoc::askSavePath(QString& path) const
{
    FileDialogRequest request;
    request.save = true;
    request.filters = QStringList{kZlvFilter};
    request.filterIndex = 1;
    const QString proposed = MakeAnalysisFileName(QFileInfo(imagePath).fileName());
    request.folder = QFileInfo(proposed).absolutePath();
    request.defaultSuffix = QStringLiteral("zlv");
    request.fileName = QFileInfo(proposed).fileName();

    const FileDialogAnswer answer = app_.dialogs().chooseFile(dialogParent(), request);
    if (!answer.accepted || answer.path.isEmpty())
        return false;
    path = answer.path;
    return true;
}

QString ZelvoraDoc::MakeAnalysisFileName(const QString& fileName)
{
    QString base;
    base.reserve(fileName.size());
    for (const QChar c : fileName) {
        if (c == QLatin1Char(' '))
            base += QLatin1Char('_');
        else if (c == QLatin1Char('*'))
            base += QLatin1Char('x');
        else if (c == QLatin1Char('/'))
            base += QStringLiteral("div");
        else
            base += c;
    }

    // The analysis folder becomes the current directory and stays it; one that cannot
    // be entered leaves the current directory as it is. A relative folder is taken
    // from the current directory.
    const QString setting = IniFile(IniFile::toolkitPath())
                                .readString(QStringLiteral("Load Options"),
                                            QStringLiteral("InitialZlvDirectory"), QString());
    if (!setting.isEmpty())
        (void)QDir::setCurrent(setting);  // not looked at: on failure the current directory is the folder
    QString folder = QDir::currentPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    QString candidate = folder + base + kZlvExtension;
    for (long long n = 0; QFileInfo::exists(candidate); ++n)
        candidate = folder + base + QLatin1Char('.') + QString::number(n) + kZlvExtension;
    return candidate;
}

// ---- title, views ------------------------------------------------------------------------

void ZelvoraDoc::setTitle(const QString& title)
{
    title_ = title;
    emit framesChanged();
}

void ZelvoraDoc::setPathName(const QString& path)
{
    pathName_ = path;
    setTitle(QFileInfo(path).fileName());
}

void ZelvoraDoc::RefreshViews()
{
    for (ZelvoraView* view : views_)
        view->update();
}

void ZelvoraDoc::addView(ZelvoraView* view)
{
    views_.push_back(view);
    emit framesChanged();
}

void ZelvoraDoc::removeView(ZelvoraView* view)
{
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
    if (views_.empty())
        deleteLater();
    else
        emit framesChanged();
}

ZelvoraView* ZelvoraDoc::activeView() const
{
    // The current window's view when it shows this document, else its first view.
    // The document's own commands (Save, Save Analysis, File Info) are reached only
    // through the main frame's route to the current window, so that is the view
    // whose command runs.
    MainFrm* frame = app_.mainFrame();
    if (ZelvoraView* current = frame == nullptr ? nullptr : frame->currentView();
        current != nullptr && current->GetDocument() == this)
        return current;
    return views_.empty() ? nullptr : views_.front();
}

QWidget* ZelvoraDoc::dialogParent() const
{
    return activeView();
}

void ZelvoraDoc::showMessage(const char* text) const
{
    showMessage(QString::fromLatin1(text));
}

void ZelvoraDoc::showMessage(const QString& text) const
{
    UserPrompts* prompts = app_.prompts();
    if (prompts == nullptr)
        return;
    prompts->messageBox(text, QString::fromLatin1(kMessageCaption), UserPrompts::Buttons::Ok,
                        UserPrompts::Icon::Warning);
}

}  // namespace zelvora
