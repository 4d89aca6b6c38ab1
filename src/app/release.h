#pragma once

// The release this program is, as the window caption and the activity log show it.
namespace kelmora::app {

inline constexpr const char* kRelease = "21.1110A";

}  // namespace kelmora::app
