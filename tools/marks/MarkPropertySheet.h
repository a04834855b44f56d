#pragma once
// The "Attributes" property sheet of one annotation mark, and the command that edits
// the first selected mark of an image in it.
//
// The sheet gets a copy of the mark's record and of the named blocks its pages edit;
// it chooses its pages by the mark type. It hands back the record with the edited
// fields (every other field as it came in) and the current data of each block it
// holds. A block whose data does not have the form its page expects (too short, a
// lying length) shows the page's defaults and is not held, so it is never written
// back in a wrong form; a block that is left as it was comes back byte for byte.

#include "platform/annotation/MarkAttributes.h"
#include "platform/annotation/MarkWindow.h"
#include "platform/annotation/NamedBlock.h"
#include "platform/imaging/ImageLibrary.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>

#include <memory>
#include <optional>

class QTabWidget;

namespace zelvora {

class DialogRunner;

class MarkPropertySheet : public QDialog {
    Q_OBJECT
public:
    explicit MarkPropertySheet(const annotation::MarkAttributes& record, QWidget* parent = nullptr);
    ~MarkPropertySheet() override;

    // Hands the sheet one block of the mark. False when no page edits a block of that
    // name for this mark type, or when the data is not of the page's form.
    bool setBlock(const annotation::BlockName& name, const QByteArray& data);
    // The record with what the pages edit written in.
    [[nodiscard]] annotation::MarkAttributes record() const;
    // The current data of a block the sheet holds; nothing for any other name.
    [[nodiscard]] std::optional<QByteArray> block(const annotation::BlockName& name) const;
    // The captions of the pages, in order.
    [[nodiscard]] QStringList pageCaptions() const;

private:
    struct Pages;
    QTabWidget* tabs_ = nullptr;
    std::unique_ptr<Pages> pages_;
};

// The mark-properties command of a view: shows the sheet for the first selected mark
// of image, over parent (the view's window), run through dialogs. OK writes the
// record back and every block the mark already had that the sheet holds, as one undo
// step, and invalidates window (when given); Cancel changes nothing. No image or no
// selected mark: nothing happens.
void OnMarkProperties(DialogRunner& dialogs, imaging::ImageHandle image, QWidget* parent,
                      annotation::MarkWindow* window);

}  // namespace zelvora
