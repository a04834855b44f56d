#pragma once
// Writes a 24-bit RGB TIFF that carries the annotation tag, through libtiff as the
// image library reads it: the only way the program meets such files, since it
// never saves images itself.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace zelvora::test {

// The image's pixels as an uncompressed RGB TIFF, with tag (one annotation stream)
// as the annotation tag unless it is empty. False when the file cannot be written.
[[nodiscard]] bool WriteAnnotatedTiff(const QString& path, const QImage& pixels, const QByteArray& tag);

}  // namespace zelvora::test
