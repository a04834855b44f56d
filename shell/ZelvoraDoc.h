#pragma once
// The document of one window: the image it shows and that image's path. Its views
// are the windows that show it; it goes away with the last of them.

#include "platform/imaging/ImageLibrary.h"
#include "shell/CommandTable.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace zelvora {

class ZelvoraView;

class ZelvoraDoc : public QObject {
    Q_OBJECT
public:
    explicit ZelvoraDoc(QObject* parent = nullptr);
    ~ZelvoraDoc() override;

    imaging::ImageHandle image = 0;         // the window's image, 0 none
    QPointer<QWidget> annotationToolbar;    // the annotation palette made for the image
    imaging::DibHeader dibHeader;           // the image's header as of the last draw
    QString imagePath;

    // "Zelvora1", "Zelvora2"... for a new document, the file name for an opened one.
    [[nodiscard]] const QString& title() const { return title_; }
    void setTitle(const QString& title);
    // The file the document was opened from ("" for a new document); sets the title
    // to its file name.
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
    QString title_;
    QString pathName_;
    bool modified_ = false;
    std::vector<ZelvoraView*> views_;
    CommandTable commands_;
};

}  // namespace zelvora
