// Where the build put things: the source tree (assets, reference pictures,
// scenarios) and the programs the tests run. Only BuildPaths.cpp is compiled
// with these paths, so every other object of the test programs, the tools and
// the benchmarks reads the same in any clone and the compiler cache serves it
// to a fresh clone at another folder.
#pragma once

// The root of the source tree.
const char* SourceDir();
// The game program, the simulator and the game server as built beside the
// tests; "" where the build has none (a test that needs the simulator checks
// QD_HAVE_SIM, one that needs the server is built only with it).
const char* AppPath();
const char* SimPath();
const char* ServerPath();
