#include "shell/commands/ImageToolCommands.h"

#include "shell/CommandIds.h"
#include "shell/ShellToolHost.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraView.h"
#include "tools/imagetools/ImageTools.h"

#include <array>
#include <utility>

namespace zelvora {

namespace {

using ToolCommand = void (ImageTools::*)(const ToolTarget& target);

constexpr std::array<std::pair<int, ToolCommand>, 12> kImageToolCommands = {{
    {cmd::CropImage, &ImageTools::OnCropImage},
    {cmd::RotateImage, &ImageTools::OnRotateImage},
    {cmd::FlipImageMode1, &ImageTools::OnFlipImageMode1},
    {cmd::FlipImageMode0, &ImageTools::OnFlipImageMode0},
    {cmd::LoadPalette, &ImageTools::OnLoadPalette},
    {cmd::SavePalette, &ImageTools::OnSavePalette},
    {cmd::PaletteEditor, &ImageTools::OnPaletteEditor},
    {cmd::TestPattern, &ImageTools::OnTestPattern},
    {cmd::ReadPixelDemo, &ImageTools::OnReadPixelDemo},
    {cmd::ReadRectDemo, &ImageTools::OnReadRectDemo},
    {cmd::AreaStatisticDemo, &ImageTools::OnAreaStatisticDemo},
    {cmd::ReadLineDemo, &ImageTools::OnReadLineDemo},
}};

}  // namespace

void ImageToolCommands::SetUpView(ZelvoraApp& app, ZelvoraView& view)
{
    for (const auto& [id, command] : kImageToolCommands) {
        // Each tool is handed this view's target when it starts, whichever window is
        // current. The handler lives in the view's own command table, which goes with
        // the view, so the view is there whenever it runs.
        view.commands().set(id, [&app, &view, command = command] {
            (app.imageTools().*command)(ShellToolHost::TargetOf(view));
        });
    }
}

}  // namespace zelvora
