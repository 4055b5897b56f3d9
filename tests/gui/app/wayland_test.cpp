#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "FrameFixture.h"
#include "tests/common/ChildProcess.h"

using namespace guitest;

// The windows as a Wayland client (see tests/gui/with-weston.sh): GTK draws
// the title bar and shadow inside the window there, and the program cannot
// place its windows.
class WaylandTest : public FrameTest {
protected:
    void SetUp() override
    {
        GdkDisplay* display = gdk_display_get_default();
        if (!display || std::string(G_OBJECT_TYPE_NAME(display)) != "GdkWaylandDisplay")
            GTEST_SKIP() << "needs a Wayland display";
    }

    // xdotool on the X server that the nested compositor runs on.
    static testkit::ChildProcess Typing(const std::vector<std::string>& args)
    {
        const char* x = std::getenv("QUENLO_WESTON_X_DISPLAY");
        std::vector<std::string> all{"DISPLAY=" + std::string(x ? x : ""), "xdotool"};
        all.insert(all.end(), args.begin(), args.end());
        return testkit::ChildProcess("/usr/bin/env", all);
    }

    // Keys typed there, waited for.
    static void Type(const std::vector<std::string>& args)
    {
        ASSERT_NE(std::getenv("QUENLO_WESTON_X_DISPLAY"), nullptr);
        testkit::ChildProcess typing = Typing(args);
        // The program's loop keeps running while xdotool types.
        int status = testkit::ChildProcess::kRunning;
        WaitFor([&] { return (status = typing.Wait(0)) != testkit::ChildProcess::kRunning; }, 10000);
        EXPECT_EQ(status, 0);
    }

    // The size GTK gave the window's client area, as drawn.
    static wxSize Allocated(wxWindow* w)
    {
        return wxSize(gtk_widget_get_allocated_width(w->m_wxwindow), gtk_widget_get_allocated_height(w->m_wxwindow));
    }
};

TEST_F(WaylandTest, TheFirstRunOptionsDialogShowsWholeAndReturnSaves)
{
    MakeFrame();
    OptionsDlg* dlg = frame->OpenOptionsDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(WaitFor([&] { return dlg->IsShown() && gtk_widget_get_mapped(dlg->GetHandle()); }));
    PumpFor(300);

    // Every control, Save and Cancel included, lies inside the area GTK drew.
    const wxSize client = Allocated(dlg);
    for (const char* name : {"SaveButton", "CancelButton", "ParamEdit", "ButtonBrowse"}) {
        wxWindow* w = Find<wxWindow>(name, dlg);
        ASSERT_NE(w, nullptr) << name;
        const wxRect r = w->GetRect();
        const wxPoint inPanel = w->GetParent()->GetPosition() + r.GetBottomRight();
        EXPECT_LE(inPanel.x, client.x) << name << " is cut off at the right";
        EXPECT_LE(inPanel.y, client.y) << name << " is cut off at the bottom";
    }

    // The colour picker cannot be put at its button here: it is tied to the
    // dialog, over which the compositor shows it.
    auto* colour = Find<wxButton>("ColorPicker", dlg);
    ASSERT_NE(colour, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, colour->GetId());
    click.SetEventObject(colour);
    colour->GetEventHandler()->ProcessEvent(click);
    wxWindow* swatch = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (swatch = wxWindow::FindWindowByName("c1")) != nullptr; }));
    wxTopLevelWindow* picker = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(swatch));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(picker->GetHandle())), GTK_WINDOW(dlg->GetHandle()));
    picker->Close();
    ASSERT_TRUE(WaitFor([] { return wxWindow::FindWindowByName("c1") == nullptr; }));
    dlg->Raise();
    PumpFor(200);

    // From the keyboard alone: the nickname field has the focus, Return saves.
    ASSERT_TRUE(WaitFor([&] { return dlg->IsActive(); }, 5000)) << "the compositor did not activate the dialog";
    Type({"type", "--delay", "30", "ann"});
    Type({"key", "Return"});
    ASSERT_TRUE(WaitFor([&] { return frame->OpenOptionsDialog() == nullptr; }, 5000)) << "Return did not save";
    auto stored = ReadUserSettingsFile(kUserDataFileName);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Nickname, "ann");
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(WaylandTest, TheChannelPromptShowsWholeAndReturnAnswersIt)
{
    WriteSettings(UserSettings{});
    MakeFrame();

    // Sees the prompt while its own loop runs, and how it ended.
    struct Watch : wxModalDialogHook {
        int Enter(wxDialog*) override { return wxID_NONE; }
        void Exit(wxDialog* dialog) override
        {
            code = dialog->GetReturnCode();
            if (auto* text = dynamic_cast<wxTextEntryDialog*>(dialog))
                value = text->GetValue();
        }
        int code = -1;
        wxString value;
        bool okShown = false;
        std::atomic<bool> typed{false};  // also read by the thread that presses Return
        int ticks = 0;
        testkit::ChildProcess typing;
    } watch;
    watch.Register();
    // A GLib source runs inside the prompt's loop too.
    const guint source = g_timeout_add(
        50,
        [](gpointer data) -> gboolean {
            auto* w = static_cast<Watch*>(data);
            for (wxWindow* top : wxTopLevelWindows) {
                auto* prompt = dynamic_cast<wxTextEntryDialog*>(top);
                if (!prompt || !prompt->IsModal())
                    continue;
                if (++w->ticks > 200) {  // ten seconds: give up rather than hang
                    prompt->EndModal(wxID_CANCEL);
                    return G_SOURCE_REMOVE;
                }
                if (!prompt->IsActive() || w->typed)
                    return G_SOURCE_CONTINUE;
                wxWindow* ok = prompt->FindWindow(wxID_OK);
                const wxSize client(gtk_widget_get_allocated_width(prompt->m_wxwindow),
                                    gtk_widget_get_allocated_height(prompt->m_wxwindow));
                if (ok) {
                    const wxPoint corner =
                        prompt->ScreenToClient(ok->ClientToScreen(wxPoint(ok->GetSize().x, ok->GetSize().y)));
                    w->okShown = corner.x <= client.x && corner.y <= client.y;
                }
                w->typing = Typing({"type", "--delay", "30", "#vandor"});
                w->typed = true;
                return G_SOURCE_CONTINUE;
            }
            return G_SOURCE_CONTINUE;
        },
        &watch);
    // Return once the name is typed.
    std::thread press([&] {
        for (int i = 0; i < 200 && !watch.typed; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        watch.typing.Wait(10000);
        testkit::ChildProcess enter = Typing({"key", "Return"});
        enter.Wait(10000);
    });
    wxCommandEvent join(wxEVT_MENU, 1069);  // Chat > Join Channel
    frame->ProcessWindowEvent(join);
    press.join();
    g_source_remove(source);
    watch.Unregister();
    EXPECT_TRUE(watch.okShown) << "OK is cut off";
    EXPECT_EQ(watch.code, wxID_OK) << "Return did not answer the prompt";
    EXPECT_EQ(watch.value, "#vandor");
}
