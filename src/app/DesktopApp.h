// The desktop program: a window, the sound device, the save file in the user data folder,
// and the frame loop at the stage's 30 ticks a second whatever the screen's refresh rate.
#pragma once

struct CommandLine;

// Runs the game until the window is closed, the game asks to exit, a signal asks to stop,
// or --frames N ticks have passed; the save record is flushed on the way out. Returns the
// program's exit status.
int runDesktop(const CommandLine& cmd);
