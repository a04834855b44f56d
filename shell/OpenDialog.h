#pragma once
// The image File Open and Save dialogs with the image formats' filters; the last
// filter and folders are remembered in "Toolkit.ini". Paths come back exactly as
// chosen.

#include "ui/DialogRunner.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

class QWidget;

namespace zelvora {

struct OpenFilter {
    const char* description;
    const char* pattern;
};

struct SaveFilter {
    const char* description;
    const char* pattern;
    // The image library's save format: format number in the low 16 bits,
    // compression number in the high 16 bits; 0 takes the format from the extension.
    std::int32_t formatCode;
};

inline constexpr int kZlvFilterIndex = 49;  // "Zelvora (*.zlv)", 1-based

[[nodiscard]] std::span<const OpenFilter> OpenFilters();
[[nodiscard]] std::span<const SaveFilter> SaveFilters();

// True when the user chose a file in the dialog dialogs runs; path then holds it.
// After Cancel path is left as it was. The filter index is remembered either way.
[[nodiscard]] bool PromptOpenFile(DialogRunner& dialogs, QWidget* parent, QString& path);
// As PromptOpenFile for saving an image; formatCode receives the chosen filter's
// format code (untouched after Cancel).
[[nodiscard]] bool PromptSaveFile(DialogRunner& dialogs, QWidget* parent, QString& path, std::int32_t& formatCode);

// The annotation file dialogs: one filter "Annotation files (*.ann)", starting in
// (and remembering) the folder that the image open ("Load Options") or save ("Save
// Options") dialogs use. True when the user chose a file; path then holds it.
[[nodiscard]] bool PromptAnnotationOpenFile(DialogRunner& dialogs, QWidget* parent, QString& path);
[[nodiscard]] bool PromptAnnotationSaveFile(DialogRunner& dialogs, QWidget* parent, QString& path);

}  // namespace zelvora
