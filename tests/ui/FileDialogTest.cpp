// The file dialog of the program's runner: which files a filter's text lists, and
// that listing a folder never reads a file.

#include "ui/FileDialog.h"

#include "tests/support/GuiTestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvora {
namespace {

TEST(FileDialog, ListedPatternsTakeStarDotStarForEveryFile)
{
    const struct {
        const char* filter;
        QStringList patterns;
    } cases[] = {
        {"All files (*.*)", {QStringLiteral("*")}},
        {"From File Extension (*.*)", {QStringLiteral("*")}},
        {"AFX  (*.afx)", {QStringLiteral("*.afx")}},
        {"Tiff (*.tif)", {QStringLiteral("*.tif")}},
        {"Images (*.png *.tif;*.*)", {QStringLiteral("*.png"), QStringLiteral("*.tif"), QStringLiteral("*")}},
        {"*.*", {QStringLiteral("*")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(ListedPatterns(QString::fromLatin1(c.filter)), c.patterns);
    }
}

// Stands in for a writer at a pipe while it lives: whoever opens the pipe to read
// is noted and let go at once (the read ends), so a listing that reads it cannot
// hang the test.
class PipeWatch {
public:
    explicit PipeWatch(const QByteArray& path)
        : thread_([this, path] {
              while (!stop_) {
                  const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {  // only while someone has it open to read
                      opened_ = true;
                      ::close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {
    }
    ~PipeWatch()
    {
        stop_ = true;
        thread_.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    [[nodiscard]] bool opened() const { return opened_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread thread_;
};

// The names of the files (not folders) in the watched folder that were opened.
QStringList openedFiles(int watch)
{
    QStringList names;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(watch, buffer, sizeof buffer);
        if (length <= 0)
            return names;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((event->mask & IN_ISDIR) == 0 && event->len > 0)
                names << QString::fromLocal8Bit(event->name);
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
}

TEST(FileDialog, ListingAFolderTypesFilesByNameAndOpensNone)
{
    test::EnsureApplication();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Bytes of a PNG image under names that say otherwise or nothing.
    static const char header[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0";
    const QByteArray png(header, sizeof header - 1);
    ASSERT_EQ(QMimeDatabase().mimeTypeForData(png).name(), QStringLiteral("image/png"));
    for (const char* name : {"cells.zlv", "notes", "scan.tif"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(png), png.size());
    }
    // A pipe with no writer: opening it to read would wait for one. The dialog does
    // not list it, but the folder's reading meets it.
    const QByteArray pipe = QFile::encodeName(folder.filePath(QStringLiteral("stream")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(), IN_OPEN | IN_ACCESS), 0);

    QStringList types;
    {
        const PipeWatch writer(pipe);
        FileDialogRequest request;
        request.filters = QStringList{QStringLiteral("All files (*.*)")};
        request.folder = folder.path();
        const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(nullptr, request);
        auto* listing = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(listing, nullptr);
        dialog->show();

        // The folder is read in the background; the types come once it is.
        const QStringList names{QStringLiteral("cells.zlv"), QStringLiteral("notes"), QStringLiteral("scan.tif")};
        const QDeadlineTimer deadline(20000);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            types.clear();
            for (const QString& name : names)
                types << listing->type(listing->index(folder.filePath(name)));
        } while (types.contains(QString()) && !deadline.hasExpired());
        EXPECT_FALSE(writer.opened()) << "the pipe was opened to be read";
    }
    const QString tiff = QMimeDatabase().mimeTypeForName(QStringLiteral("image/tiff")).comment();
    EXPECT_EQ(types, (QStringList{QStringLiteral("ZLV File"), QStringLiteral("File"), tiff}));
    EXPECT_EQ(openedFiles(watch), QStringList());
    ::close(watch);
}

}  // namespace
}  // namespace zelvora
