#include "chatui/DesktopNotification.h"

#include <gio/gio.h>

#include <algorithm>
#include <deque>
#include <map>

namespace {

// The name of the installed desktop entry and icon (packaging/).
constexpr const char* kAppId = "org.quenlo.ServerBrowser";
constexpr const char* kAppName = "Quenlo Server Browser";
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// A service that has not answered by then counts as failed.
constexpr int kCallTimeoutMs = 10000;

// What a notification is while calls about it may still be under way.
struct State {
    std::string title, body;
    std::function<void(const std::string&)> onClick;
    std::function<void()> onGone;
    std::function<void(const std::string&)> onFailed;
    // The token for bringing a window to the front that the service sends
    // just before a click (GNOME and KDE do).
    std::string activationToken;
    guint32 id = 0;         // the service's, once it answered
    bool closeWanted = false;
};

std::string Escaped(const std::string& text)
{
    // Services that read markup would take "<" and "&" of a chat line for it.
    gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
    std::string out(escaped);
    g_free(escaped);
    return out;
}

// The program's link to the session bus and the service's signals: one for
// the whole process, reached without waiting. The bus is asked for anew
// after a failure (the caller backs off between tries).
class Service {
public:
    static Service& Get()
    {
        static Service* service = new Service;  // lives as long as the process
        return *service;
    }

    using Ready = std::function<void(GDBusConnection*)>;
    using Failed = std::function<void(const std::string&)>;

    void WithBus(Ready ready, Failed failed)
    {
        if (bus_) {
            ready(bus_);
            return;
        }
        waiting_.push_back({std::move(ready), std::move(failed)});
        if (waiting_.size() == 1)
            g_bus_get(G_BUS_TYPE_SESSION, nullptr, &Service::OnBus, this);
    }

    void Track(guint32 id, const std::shared_ptr<State>& state) { byId_[id] = state; }
    void Forget(guint32 id) { byId_.erase(id); }

private:
    static void OnBus(GObject*, GAsyncResult* result, gpointer self)
    {
        auto& service = *static_cast<Service*>(self);
        GError* error = nullptr;
        GDBusConnection* bus = g_bus_get_finish(result, &error);
        std::deque<std::pair<Ready, Failed>> waiting;
        waiting.swap(service.waiting_);
        if (!bus) {
            const std::string reason = error ? error->message : "no session bus";
            g_clear_error(&error);
            for (auto& w : waiting)
                w.second(reason);
            return;
        }
        service.bus_ = bus;
        g_dbus_connection_signal_subscribe(bus, kService, kService, nullptr, kPath, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, &Service::OnSignal, self, nullptr);
        g_signal_connect(bus, "closed", G_CALLBACK(&Service::OnClosed), self);
        for (auto& w : waiting)
            w.first(bus);
    }

    // The bus went away (the session ended, the daemon died): the next
    // notification asks for a new one.
    static void OnClosed(GDBusConnection* bus, gboolean, GError*, gpointer self)
    {
        auto& service = *static_cast<Service*>(self);
        if (service.bus_ == bus) {
            g_object_unref(service.bus_);
            service.bus_ = nullptr;
            service.byId_.clear();
        }
    }

    static void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                         GVariant* parameters, gpointer self)
    {
        auto& service = *static_cast<Service*>(self);
        const std::string name(signal);
        guint32 id = 0;
        if (name == "ActivationToken" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
            const gchar* token = nullptr;
            g_variant_get(parameters, "(u&s)", &id, &token);
            const auto it = service.byId_.find(id);
            if (it == service.byId_.end())
                return;
            // What the service sends is only passed on when it is a token:
            // short, printable, without spaces.
            const std::string value(token);
            const bool plausible = value.size() <= 512 && std::all_of(value.begin(), value.end(), [](char c) {
                return c > ' ' && c < 0x7f;
            });
            if (auto state = it->second.lock(); state && plausible)
                state->activationToken = value;
        } else if (name == "ActionInvoked" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
            const gchar* action = nullptr;
            g_variant_get(parameters, "(u&s)", &id, &action);
            const auto it = service.byId_.find(id);
            if (it == service.byId_.end())
                return;
            if (auto state = it->second.lock(); state && std::string(action) == "default" && state->onClick)
                state->onClick(state->activationToken);
        } else if (name == "NotificationClosed" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
            guint32 why = 0;
            g_variant_get(parameters, "(uu)", &id, &why);
            const auto it = service.byId_.find(id);
            if (it == service.byId_.end())
                return;
            std::shared_ptr<State> state = it->second.lock();
            service.byId_.erase(it);
            if (state && state->onGone)
                state->onGone();
        }
    }

    GDBusConnection* bus_ = nullptr;
    std::deque<std::pair<Ready, Failed>> waiting_;
    std::map<guint32, std::weak_ptr<State>> byId_;
};

void CloseById(GDBusConnection* bus, guint32 id)
{
    g_dbus_connection_call(bus, kService, kPath, kService, "CloseNotification", g_variant_new("(u)", id), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr, nullptr);
}

// The answer to Notify: what the call needs once it comes back.
struct PendingNotify {
    std::weak_ptr<State> state;
    std::function<void(const std::string&)> onFailed;
};

void OnNotified(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<PendingNotify> pending(static_cast<PendingNotify*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (!reply) {
        const std::string reason = error ? error->message : "no answer";
        g_clear_error(&error);
        if (pending->onFailed)
            pending->onFailed(reason);
        return;
    }
    guint32 id = 0;
    if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(u)")))
        g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    std::shared_ptr<State> state = pending->state.lock();
    if (!state || id == 0)
        return;  // let go of already: it stays on screen until it expires
    state->id = id;
    Service::Get().Track(id, state);
    if (state->closeWanted)
        CloseById(G_DBUS_CONNECTION(source), id);
}

void SendNotify(GDBusConnection* bus, const std::shared_ptr<State>& state)
{
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    // "default" is the action of a click on the notification itself.
    g_variant_builder_add(&actions, "s", "default");
    g_variant_builder_add(&actions, "s", "Show");
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(kAppId));
    const std::string title = Escaped(state->title);
    const std::string body = Escaped(state->body);
    GVariant* args = g_variant_new("(susssasa{sv}i)", kAppName, guint32(0), kAppId, title.c_str(), body.c_str(),
                                   &actions, &hints, gint32(-1));
    g_dbus_connection_call(bus, kService, kPath, kService, "Notify", args, G_VARIANT_TYPE("(u)"),
                           G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &OnNotified,
                           new PendingNotify{state, state->onFailed});
}

}  // namespace

struct DesktopNotification::Impl {
    std::shared_ptr<State> state = std::make_shared<State>();
    bool sent = false;
};

DesktopNotification::DesktopNotification(std::string title, std::string body,
                                         std::function<void(const std::string&)> onClick,
                                         std::function<void()> onGone,
                                         std::function<void(const std::string&)> onFailed)
    : impl_(std::make_unique<Impl>())
{
    State& s = *impl_->state;
    s.title = std::move(title);
    s.body = std::move(body);
    s.onClick = std::move(onClick);
    s.onGone = std::move(onGone);
    s.onFailed = std::move(onFailed);
}

DesktopNotification::~DesktopNotification()
{
    // No call to the service: the notification stays until it expires, and
    // nothing of this object is reached by a late answer or signal.
    if (impl_->state->id != 0)
        Service::Get().Forget(impl_->state->id);
}

bool DesktopNotification::Show()
{
    if (impl_->sent)
        return true;
    impl_->sent = true;
    std::weak_ptr<State> weak = impl_->state;
    auto failed = impl_->state->onFailed;
    Service::Get().WithBus(
        [weak](GDBusConnection* bus) {
            if (auto state = weak.lock())
                SendNotify(bus, state);
        },
        [failed](const std::string& reason) {
            if (failed)
                failed(reason);
        });
    return true;
}

void DesktopNotification::Close()
{
    State& s = *impl_->state;
    if (s.id == 0) {
        s.closeWanted = true;
        return;
    }
    Service::Get().WithBus([id = s.id](GDBusConnection* bus) { CloseById(bus, id); }, [](const std::string&) {});
}
