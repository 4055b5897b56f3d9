#pragma once
// The program's pictures. This is the one place that knows where they come
// from: the icon resources of the program file where the system has them
// (Windows), else SVG data compiled into the program.
#include <wx/bmpbndl.h>
#include <wx/icon.h>

namespace Pictures {
wxBitmapBundle Bundle(const char* name, wxSize size);
wxBitmap Bitmap(const char* name, wxSize size);
wxIcon Icon(const char* name, wxSize size);

// Names of the pictures.
inline constexpr const char* ClientIcon = "ClientIcon";
inline constexpr const char* OpenIcon = "OpenIcon";
inline constexpr const char* ClosedIcon = "ClosedIcon";
inline constexpr const char* ChatTool = "ChatTool";
inline constexpr const char* GlobeTool = "GlobeTool";
inline constexpr const char* JoinTool = "JoinTool";
inline constexpr const char* RefreshTool = "RefreshTool";
}  // namespace Pictures
