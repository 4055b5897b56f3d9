#pragma once
// Joining a game server: the toolkit side of the game launch. The decision
// is PlanGameLaunch's; this file shows its messages and starts its process.
#include <string>

#include "launch/GameLaunchPlan.h"

struct UserSettings;

// Starts the game joined to the server at address:port (the texts the
// global server sent). Shows "No name specified." or "Vandor.exe not
// found." when they apply, nothing else: the toolkit's own error messages
// are suppressed meanwhile. The working directory is the same afterwards.
void JoinGame(const std::string& address, const std::string& port, const UserSettings& settings);

// The same with another host system.
void JoinGame(const std::string& address, const std::string& port, const UserSettings& settings,
              GameHostSystem& host);

// A message box with the caption "Error", the exclamation icon, an OK
// button and no parent window. Goes through wxMessageBox, so wxTEST_DIALOG
// can answer it.
void ShowLaunchError(const std::string& text);


// Starts a planned game the way this system starts it (GameLauncherLinux.cpp,
// GameLauncherWindows.cpp); returns the process id, 0 when it could not be
// started. May change the working directory: JoinGame restores it.
long StartPlannedGame(const GameLaunchPlan& plan);
