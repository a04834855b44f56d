#pragma once
// File Info: the format facts of an image file, from the image library.

#include <QDialog>
#include <QString>

#include <cstdint>

namespace zelvora {

class DialogRunner;

struct FileInfoTexts {
    QString fileName;
    QString pageCount;
    QString tileCount;
    QString dimensions;
    QString bitDepth;
    QString imageSize;
    QString fileFormat;
    QString compression;
};

class FileInfoDialog : public QDialog {
    Q_OBJECT
public:
    FileInfoDialog(const QString& path, QWidget* parent);

    // The texts of the fields for a file, as the dialog shows them.
    [[nodiscard]] static FileInfoTexts Describe(const QString& path);
    // Bytes of the image as a device-independent bitmap: header, palette of 2^bits
    // entries up to 8 bits per pixel, rows padded to whole 32-bit words.
    [[nodiscard]] static std::int64_t DibSize(std::int64_t width, std::int64_t height, int bitCount);
    // The names File Info gives; "Unknown" for a number without one.
    [[nodiscard]] static QString FormatName(int format);
    [[nodiscard]] static QString CompressionName(int compression);
    // The format number of the image library's short format name ("PNG", "tiff"...),
    // 0 when it has none.
    [[nodiscard]] static int FormatNumber(const QString& libraryName);

    [[nodiscard]] const FileInfoTexts& texts() const { return texts_; }

    // OK and Esc both end it with 1.
    void reject() override;

private:
    FileInfoTexts texts_;
};

// Shows File Info for path modally over parent through dialogs; returns 1 when it
// is closed.
int ShowFileInfo(DialogRunner& dialogs, QWidget* parent, const QString& path);

}  // namespace zelvora
