// File > Print of a 1280 x 1280 24-bit image to a PDF file: the whole job as the user
// waits for it (page fit, banded drawing with the "Please wait" window, the page put
// on the printer and the file written), without the confirmation dialog.

#include "platform/imaging/ImageLibrary.h"
#include "tools/ToolHost.h"
#include "tools/print/PrintImage.h"
#include "ui/QtDialogRunner.h"

#include <QApplication>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace zelvora;

class PdfHost : public ToolHost {
public:
    explicit PdfHost(QString file) : file_(std::move(file)) {}
    void reportErrors(QWidget*) override {}
    std::unique_ptr<QPrinter> createPrinter() override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file_);
        return printer;
    }

private:
    QString file_;
};

// A microscope-like picture: smooth blobs in three channels, so the page's
// compression has real work to do.
QImage fieldImage()
{
    QImage image(1280, 1280, QImage::Format_BGR888);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = static_cast<uchar>((x * 7 + y * 3) % 251);
            row[3 * x + 1] = static_cast<uchar>(((x / 9) * (y / 13)) % 199);
            row[3 * x + 2] = static_cast<uchar>((x ^ y) & 0xFF);
        }
    }
    return image;
}

void BM_PrintToPdf(benchmark::State& bench)
{
    QTemporaryDir dir;
    PdfHost host(dir.filePath(QStringLiteral("page.pdf")));
    QtDialogRunner dialogs;  // the job asks no question: it is not confirmed
    imaging::ImageHandle image = 0;
    if (imaging::ImageCreate(fieldImage(), image) != 0) {
        bench.SkipWithError("the image could not be made");
        return;
    }
    for (auto _ : bench) {
        PrintImageRequest request;
        request.image = image;
        request.imagePath = QStringLiteral("/data/field.tif");
        request.confirm = false;
        if (PrintImage(host, dialogs, std::move(request)) != PrintResult::Printed) {
            bench.SkipWithError("the job did not print");
            break;
        }
    }
    (void)imaging::ImageDelete(image);
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
