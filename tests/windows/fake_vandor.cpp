// Stands in for the game: writes the command line it was started with and
// its working directory, as UTF-8 on two lines, to "launched.txt" in that
// working directory, then ends. A program of the window subsystem, like
// the game: a console program would leave Wine's console window on screen.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.pop_back();
    return out;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    wchar_t cwd[MAX_PATH + 1] = L"";
    GetCurrentDirectoryW(MAX_PATH, cwd);
    FILE* f = _wfopen(L"launched.txt", L"wb");
    if (!f)
        return 1;
    const std::string text = Utf8(GetCommandLineW()) + "\n" + Utf8(cwd) + "\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return 0;
}
