#pragma once
// The wx application object of the benchmarks that run real windows: it
// opens no window of its own, and a failed wx assertion is printed instead
// of opening a modal dialog that would stop an unattended run.
#include <wx/app.h>

#include <cstdio>

namespace bench {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
    void OnAssertFailure(const wxChar* file, int line, const wxChar*, const wxChar* cond, const wxChar* msg) override
    {
        std::fprintf(stderr, "wx assertion: %s %s at %s:%d\n", wxString(cond).utf8_str().data(),
                     wxString(msg).utf8_str().data(), wxString(file).utf8_str().data(), line);
    }
};

}  // namespace bench
