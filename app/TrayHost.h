#pragma once
// What the tray icon's menu and double click ask of the program. The main
// window implements it.
class TrayHost {
public:
    virtual ~TrayHost() = default;

    // Shows, restores and raises the main window.
    virtual void OpenFromTray() = 0;
    // Ends the program (the tray menu's Exit).
    virtual void ExitProgram() = 0;
    // The notification area has gone: a window hidden in it comes back
    // minimised, so that the task bar and Alt+Tab still reach it.
    virtual void TrayWentAway() = 0;
};
