#pragma once
// Starting the game as a process of its own that the browser neither waits
// for nor watches, and knowing whether it really started: a program that
// exists but cannot run (a bad interpreter line, a foreign binary, a folder
// that cannot be entered) is a failed start, not a process that dies at once.
#include "launch/GameLaunchPlan.h"

// Starts `process`: argv[0] is run as given (no search, no shell) in
// `process.folder`, with its `environment` entries replacing or adding to
// the inherited environment. The game does not inherit the browser's open
// files or sockets, and reads no input. Returns the new process id, 0 when
// the program could not be started.
long StartDetachedProcess(const GameProcess& process);
