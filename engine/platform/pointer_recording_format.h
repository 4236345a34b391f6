#pragma once
// The pointer recording file: plain text, one line per frame, so that a session played once can
// be played again frame by frame with the same input, frame lengths, screen size and wall clock.
//
//     silkgrove-pointer-recording 3
//     # frame: dt down x y finger width height wallUtc keys
//     seed 42
//     f 0.016666668 1 540 960 0 1080 1920 1766470000.25 -
//     f 0.016666668 0 540 960 0 1080 1920 1766470000.27 N,LeftShift
//     ...
//     end 2
//
// - Line 1: the magic word and the format version (3; files of versions 1 and 2 are read too).
// - Lines starting with '#' are comments; empty lines are not allowed.
// - `seed N` (version 3, before the first frame line, at most once): the random seed the session
//   ran with (0 to 2^64-1), so that a replay can run with it too; absent when it had none.
// - A frame line `f`: the frame's unscaled length in seconds (as the engine ran it), the pointer
//   held at the end of the frame (0 or 1), its position in pixels with y up, its finger id, the
//   screen size in pixels and the wall clock (seconds since 1970 UTC) when the frame's input was
//   read, then the keyboard keys held at the end of the frame: their names (engine/ui/keys.h)
//   joined by ',' in the order of the Key values, or '-' for none. Numbers are written in their
//   shortest exact decimal form, so they read back bit for bit. Version 1 frame lines end after
//   wallUtc: no key is held.
// - Last line: `end N` with the number of frame lines. A file without it was cut short (the
//   recording was not closed); every line ends with a line feed.
#include <string_view>

#include "engine/ui/keys.h"

namespace sg::pointer_recording {

inline constexpr std::string_view kMagic = "silkgrove-pointer-recording";
inline constexpr int kVersion = 3;
// The oldest version still read.
inline constexpr int kOldestVersion = 1;
inline constexpr std::string_view kFieldsComment = "# frame: dt down x y finger width height wallUtc keys";
// Separates key names; stands for no key.
inline constexpr char kKeySeparator = ',';
inline constexpr std::string_view kNoKeys = "-";

// One frame of a recording.
struct Frame {
    float deltaTime = 0;  // seconds, unscaled
    bool down = false;
    float x = 0, y = 0;  // pixels, y up
    int fingerId = 0;
    int screenWidth = 0, screenHeight = 0;  // pixels
    double wallUtc = 0;                     // seconds since 1970-01-01 UTC
    KeySet keys;                            // held at the end of the frame
};

}  // namespace sg::pointer_recording
