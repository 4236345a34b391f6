#pragma once
// How long the program has been running, for the start's timings (the game's --timings): the
// monotonic clock since the program's first static object was made. That comes after the
// dynamic loader has mapped and relocated the libraries (well under a millisecond here) and
// before anything else of the program runs.
namespace sg {

double MillisecondsSinceLaunch();

}  // namespace sg
