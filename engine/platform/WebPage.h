#pragma once
// What the game and its browser page say to each other (a WebAssembly build
// only; elsewhere nothing here is compiled in).
//
// The game to the page: after every store write that reached the file the
// page's file system is copied out to IndexedDB (one copy at a time; writes
// made while one runs are copied by the next), and the frame times.
// The page (and the browser check, ./check --web) to the game, as exported C
// functions:
//   galleys_locate(path)   "x y" where a tap on the object lands, in canvas
//                          pixels from the top left; "" when it cannot be tapped
//   galleys_scene()        "NAME FRAME": the active scene and the frame count
//   galleys_dump()         the active scene as JSON (as --dump writes it)
//   galleys_store()        the store's keys as JSON [{key, type, value}]
//   galleys_frame_stats()  "frames mean p50 p95 max" of the game's own work per
//                          frame, in milliseconds, over the last 600 frames
//                          (galleys_frame_stats_reset() starts them afresh)
#include <string>

namespace engine::web {

// Records how long one frame's work took (the window loop calls it).
void RecordFrame(double milliseconds);

}  // namespace engine::web
