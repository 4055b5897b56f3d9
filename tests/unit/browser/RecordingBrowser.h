#pragma once
// A browser session on recording stand-ins for its view and its two ports,
// with a clock the test moves. Every call on a stand-in is written down as
// a short line.
#include <chrono>
#include <string>
#include <vector>

#include "browser/BrowserPorts.h"
#include "browser/BrowserSession.h"
#include "browser/BrowserView.h"
#include "browser/ServerAddress.h"

namespace browsertest {

class RecordingBrowser : public BrowserView, public GlobalLinkPort, public QueryPort {
public:
    using Clock = QueryWatch::Clock;

    // BrowserView.
    void EnableRefresh(bool on) override { Note(std::string("refresh ") + (on ? "on" : "off")); }
    void EnableJoin(bool on) override { Note(std::string("join ") + (on ? "on" : "off")); }
    void ShowGlobalLinkState(bool on) override { Note(std::string("link ") + (on ? "on" : "off")); }
    void WaitForGlobalReconnect(std::optional<int> seconds) override
    {
        Note(seconds ? "reconnect in " + std::to_string(*seconds) + " s" : std::string("reconnect not waiting"));
    }
    void ShowAlertLine(const std::string& text, bool createPage) override
    {
        Note("alert " + text + (createPage ? " +page" : ""));
    }
    void ShowStatusLine(const std::string& text) override { Note("status " + text); }
    // The count is the new total, not the number added: the second row arrives as 2.
    void RowsAppended(int32_t count) override
    {
        rows = count;
        Note("rows " + std::to_string(count));
    }
    void RowChanged(int32_t row) override { Note("row " + std::to_string(row) + " changed"); }
    // The numbers are applied one by one to a selection already moved by those before, so they
    // must come highest first. With row 5 selected, {5, 3} ends with no selection, while {3, 5}
    // would first move it to 4 and then miss the 5.
    void RowsDeleted(const std::vector<int32_t>& gone) override
    {
        std::string s = "rows deleted";
        for (int32_t r : gone) {
            s += " " + std::to_string(r);
            if (selected == r)
                selected = -1;
            else if (selected > r)
                --selected;
        }
        rows -= static_cast<int32_t>(gone.size());
        Note(s);
    }
    void AllRowsDeleted() override
    {
        rows = 0;
        selected = -1;
        Note("all rows deleted");
    }
    bool IsRowSelected(int32_t row) const override { return row == selected; }
    void RowsSettled() override { Note("settled"); }
    void ShowDetails(const ServerStatus& s) override
    {
        Note("details " + s.hostName + " " + std::to_string(s.playerCount) + " players");
    }
    void ClearDetails() override { Note("clear details"); }

    // GlobalLinkPort.
    ConnectStart StartConnect() override
    {
        Note("connect");
        return connectStart;
    }
    void Close() override { Note("close"); }
    std::string HostName() const override { return "global.example"; }

    // QueryPort.
    void SendQueries(const std::vector<uint32_t>& addresses, std::vector<SendResult>& results) override
    {
        std::string s = "send";
        for (size_t i = 0; i < addresses.size(); ++i) {
            // The room applies to each call afresh and is not used up. With room 1 and three
            // addresses the results are Sent and Full; the third address gets no result, since
            // sending stops at the first one that finds no room.
            const bool full = i >= room;
            results.push_back(full ? SendResult::Full : failing == DottedQuad(addresses[i]) ? SendResult::Failed
                                                                                            : SendResult::Sent);
            s += " " + DottedQuad(addresses[i]) + (full ? "(full)" : results.back() == SendResult::Failed ? "(failed)" : "");
            if (full)
                break;
        }
        Note(s);
    }
    void WakeSoon() override { Note("wake soon"); }
    void WakeAt(std::optional<Clock::time_point> when) override
    {
        // An absent time leaves no line, so a step can expect silence. A given time is noted
        // relative to now in whole milliseconds, which keeps the scripts independent of where the
        // clock starts.
        if (when)
            Note("wake in " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(*when - now).count()) + " ms");
    }

    std::optional<Clock::time_point> OldestUnhandledReply() const override { return unhandledSince; }

    std::vector<std::string> Take()
    {
        std::vector<std::string> c;
        // Swapping leaves the list empty, so the next Take holds just what happened since this
        // one.
        c.swap(calls);
        return c;
    }
    void Note(std::string s) { calls.push_back(std::move(s)); }

    std::vector<std::string> calls;
    // Pending leaves the connect open until the test reports its outcome.
    ConnectStart connectStart = ConnectStart::Pending;
    size_t room = 1000000;       // queries the send buffer takes
    std::string failing;         // an address whose send fails
    std::optional<Clock::time_point> unhandledSince;  // a reply read, not handed over yet
    int32_t rows = 0, selected = -1;
    Clock::time_point now = Clock::time_point() + std::chrono::hours(1);
};

}  // namespace browsertest
