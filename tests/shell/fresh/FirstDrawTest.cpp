// The first draw of the program after its start-up. This program holds this one
// test on purpose: it needs a process in which nothing has touched the annotation
// kit before the program starts, as in the real program.

#include "tests/shell/FrameTestSupport.h"
#include "tests/shell/ZelvoraViewTestSupport.h"
#include "tests/support/AnnotatedTiff.h"

#include "platform/annotation/AnnotationStream.h"
#include "platform/annotation/MarkAttributes.h"
#include "platform/imaging/ImageLibrary.h"
#include "shell/MainFrm.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvora::test {
namespace {

constexpr QRgb kMarkColour = qRgb(250, 240, 10);
// Between the four nuclei, where the analysis paints nothing.
constexpr annotation::MarkAttributes kMark = [] {
    annotation::MarkAttributes mark;
    mark.markType = annotation::mark_type::kFilledRectangle;
    mark.left = 60;
    mark.top = 50;
    mark.right = 96;
    mark.bottom = 70;
    mark.primaryColor = annotation::MarkColour::fromRgb(250, 240, 10);
    mark.visible = 1;
    return mark;
}();

// One annotation stream holding kMark, made from its byte layout alone: the kit
// itself must not be called in this process before the program starts.
QByteArray markStream()
{
    annotation::AnnotationStream stream;
    stream.marks.push_back({kMark, {}});
    return annotation::EncodeStream(stream);
}

// What the main window shows on the screen.
QImage onScreen(MainFrm& frame)
{
    return frame.screen()->grabWindow(frame.winId()).toImage();
}

TEST(FirstDraw, ATiffsMarksShowFromItsFirstDrawWhileTheOpensDialogIsUp)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("marked.tif"));
    ASSERT_TRUE(WriteAnnotatedTiff(path, FourNuclei(), markStream()));

    StartedApp app;
    ASSERT_TRUE(app.started);
    MainFrm& frame = *app->mainFrame();
    ZelvoraView* view = frame.currentView();
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();

    // The open asks for the DNA threshold. A real modal dialog runs its own event
    // loop, in which the window is drawn: the screen is read while it is up.
    QImage shown;
    app.dialogs().whileShown = [&](QDialog& dialog) {
        if (!shown.isNull())
            return;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QCoreApplication::processEvents();
        shown = onScreen(frame);
        dialog.hide();
    };
    view->OpenImage(path);
    ASSERT_FALSE(shown.isNull()) << "the open asked nothing";
    ASSERT_EQ(frame.currentView(), view);
    const imaging::ImageHandle image = view->GetDocument()->image;
    ASSERT_TRUE(imaging::ImageIsValid(image));

    // The screen point over the centre of an image pixel.
    const auto screenPoint = [&](QPoint pixel) {
        return view->mapTo(&frame, imaging::DisplayImageToDevice(image, pixel));
    };
    // The image is drawn (its background where it shows no nucleus), and the mark
    // over it, inside and up to its edges, but not beyond them.
    EXPECT_EQ(shown.pixel(screenPoint({10, 60})), qRgb(12, 12, 16));
    for (const QPoint inside : {QPoint(78, 60), QPoint(60, 50), QPoint(95, 69)})
        EXPECT_EQ(shown.pixel(screenPoint(inside)), kMarkColour) << inside.x() << "," << inside.y();
    for (const QPoint outside : {QPoint(59, 60), QPoint(96, 60), QPoint(78, 49), QPoint(78, 70)})
        EXPECT_EQ(shown.pixel(screenPoint(outside)), qRgb(12, 12, 16)) << outside.x() << "," << outside.y();
}

}  // namespace
}  // namespace zelvora::test
