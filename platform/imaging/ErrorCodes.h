#pragma once
// Codes the image library puts on its error stack; their texts are in the program's
// error table (the Error Report window).

#include <cstdint>

namespace imaging::error {

inline constexpr std::int32_t kSuccess = 0;
inline constexpr std::int32_t kFailure = -1;
inline constexpr std::int32_t kNotImplemented = -200;
inline constexpr std::int32_t kExtensionNotPresent = -500;
inline constexpr std::int32_t kOutOfMemory = -1000;
inline constexpr std::int32_t kInternalError = -1005;
inline constexpr std::int32_t kPageDoesNotExist = -2005;
inline constexpr std::int32_t kCannotDetectFormat = -2010;
inline constexpr std::int32_t kFileOpenFailed = -2030;
inline constexpr std::int32_t kFileCreateFailed = -2031;
inline constexpr std::int32_t kInvalidFileType = -2060;
inline constexpr std::int32_t kInvalidFileHeader = -2061;
inline constexpr std::int32_t kCannotReadFile = -2100;
inline constexpr std::int32_t kInvalidImageFormat = -2110;
inline constexpr std::int32_t kFileReadOnly = -2111;
inline constexpr std::int32_t kInvalidBitCount = -2112;
inline constexpr std::int32_t kInterruptedByUser = -2113;
inline constexpr std::int32_t kCannotWriteFile = -2393;
inline constexpr std::int32_t kTooManyHandles = -3050;
inline constexpr std::int32_t kInvalidHandle = -3060;
inline constexpr std::int32_t kFileNotFound = -2000;
inline constexpr std::int32_t kFileReadFailed = -2032;
inline constexpr std::int32_t kPaletteInvalid = -2080;
inline constexpr std::int32_t kBitDepthNotSupported = -3010;
inline constexpr std::int32_t kRectOutsideImage = -3020;
inline constexpr std::int32_t kRotationInvalid = -3030;
inline constexpr std::int32_t kPaletteIndexOutOfRange = -3090;
// A bad argument (out-of-range coordinate, short buffer, bad index); the error
// table describes -300 as "Invalid argument".
inline constexpr std::int32_t kBadArgument = -300;

}  // namespace imaging::error
