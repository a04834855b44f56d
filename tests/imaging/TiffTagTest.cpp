// The annotation tag of a TIFF is a field libtiff knows: reading a tagged file says
// nothing on stderr, and libtiff still reports what is really wrong with a file.

#include "platform/imaging/ErrorCodes.h"
#include "platform/imaging/ImageLibrary.h"
#include "tests/imaging/ImageTestSupport.h"
#include "tests/support/AnnotatedTiff.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdio>
#include <unistd.h>

using namespace imaging;
using zelvora::test::errorCodes;
using ::testing::ElementsAre;

namespace {

// While it lives, whatever the process writes on stderr goes into a file of its own.
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        if (file_.open()) {
            saved_ = ::dup(STDERR_FILENO);
            (void)::dup2(file_.handle(), STDERR_FILENO);
        }
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // What was written, once stderr is the process's own again.
    QByteArray text()
    {
        restore();
        QFile written(file_.fileName());
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray("(not captured)");
    }
    [[nodiscard]] bool capturing() const { return saved_ >= 0; }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        (void)::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    QTemporaryFile file_;
    int saved_ = -1;
};

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(TiffAnnotationTag, ATaggedTiffLoadsSilentlyWithItsBytesAndADamagedOneStillFails)
{
    QTemporaryDir folder;
    QImage pixels(9, 5, QImage::Format_RGB888);
    pixels.fill(QColor(40, 90, 200));
    QByteArray tag(300, '\0');
    for (int i = 0; i < tag.size(); ++i)
        tag[i] = static_cast<char>(i * 7);
    const QString tagged = folder.filePath(QStringLiteral("tagged.tif"));
    ASSERT_TRUE(zelvora::test::WriteAnnotatedTiff(tagged, pixels, tag));

    for (int load = 0; load < 2; ++load) {  // the second read as quiet as the first
        SCOPED_TRACE(load);
        ImageHandle image = 0;
        StderrCapture err;
        ASSERT_TRUE(err.capturing());
        ASSERT_EQ(ImageLoadFile(tagged, image), 0);
        EXPECT_EQ(err.text().toStdString(), "");
        EXPECT_EQ(ImageTakeAnnotationTag(image), tag);
        ImageDelete(image);
    }

    // libtiff's own handlers are the ones it started with: none was switched off.
    const TIFFErrorHandler errors = TIFFSetErrorHandler(nullptr);
    (void)TIFFSetErrorHandler(errors);
    const TIFFErrorHandler warnings = TIFFSetWarningHandler(nullptr);
    (void)TIFFSetWarningHandler(warnings);
    EXPECT_NE(errors, nullptr);
    EXPECT_NE(warnings, nullptr);

    // A tagged TIFF cut short is still refused with its entries.
    QFile whole(tagged);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QString cut = folder.filePath(QStringLiteral("cut.tif"));
    ASSERT_TRUE(writeFile(cut, whole.readAll().left(60)));
    ImageHandle none = 0;
    EXPECT_NE(ImageLoadFile(cut, none), 0);
    EXPECT_EQ(none, 0);
    EXPECT_THAT(errorCodes(), ElementsAre(error::kInvalidImageFormat, error::kCannotReadFile));
}

}  // namespace
