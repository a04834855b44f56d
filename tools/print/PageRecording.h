#pragma once
// A page drawn in memory first and put on the printer afterwards. Qt's printers
// cannot take back what a job has drawn once it has begun: their print engines
// send every page they were given when the job ends. A job that can still be
// cancelled therefore draws into a recording of the printer's page (same size and
// resolution), and only a finished recording is played onto the printer. Images
// are kept by reference, so recording a page costs next to nothing.

#include <QPaintDevice>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPaintEngine;

namespace zelvora {

class PageRecording : public QPaintDevice {
public:
    // A page of the size and resolution of target.
    explicit PageRecording(const QPaintDevice& target);
    ~PageRecording() override;

    [[nodiscard]] QPaintEngine* paintEngine() const override;

    // Draws everything recorded so far onto an active painter of the target.
    void replay(QPainter& painter) const;
    [[nodiscard]] bool isEmpty() const { return steps_.empty(); }

    using Step = std::function<void(QPainter&)>;
    void append(Step step) { steps_.push_back(std::move(step)); }

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override;

private:
    struct Metrics {
        int width = 0, height = 0, widthMM = 0, heightMM = 0;
        int dpiX = 72, dpiY = 72, physicalDpiX = 72, physicalDpiY = 72;
        int depth = 32, colorCount = 0;
        double devicePixelRatio = 1.0;
    };
    Metrics metrics_;
    std::vector<Step> steps_;
    std::unique_ptr<QPaintEngine> engine_;
};

}  // namespace zelvora
