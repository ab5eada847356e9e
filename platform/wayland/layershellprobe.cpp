#include "platform/wayland/layershellprobe.h"

#include <wayland-client.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr const char *LayerShellInterface = "zwlr_layer_shell_v1";

void NoteGlobal(void *data, wl_registry *, std::uint32_t, const char *interface, std::uint32_t)
{
    if (std::strcmp(interface, LayerShellInterface) == 0)
        *static_cast<bool *>(data) = true;
}

void IgnoreGlobalRemoval(void *, wl_registry *, std::uint32_t) {}

constexpr wl_registry_listener RegistryListener{.global = NoteGlobal,
                                                .global_remove = IgnoreGlobalRemoval};

struct DisplayDisconnect
{
    void operator()(wl_display *display) const { wl_display_disconnect(display); }
};

struct RegistryDestroy
{
    void operator()(wl_registry *registry) const { wl_registry_destroy(registry); }
};

struct QueueDestroy
{
    void operator()(wl_event_queue *queue) const { wl_event_queue_destroy(queue); }
};

struct WrapperDestroy
{
    void operator()(wl_display *wrapper) const { wl_proxy_wrapper_destroy(wrapper); }
};

// Listens on the registry and waits for the round trip on the queue the registry's events go to
// (the display's own where queue is null).
bool RegistryOffersLayerShell(wl_display *display, wl_registry *registry, wl_event_queue *queue)
{
    if (!registry)
        return false;
    bool offered = false;
    if (wl_registry_add_listener(registry, &RegistryListener, &offered) != 0)
        return false;
    // The compositor announces all its globals before it answers the round trip.
    const int answered =
        queue ? wl_display_roundtrip_queue(display, queue) : wl_display_roundtrip(display);
    return answered >= 0 && offered;
}

} // namespace

bool CompositorOffersLayerShell(std::string_view waylandDisplay)
{
    if (waylandDisplay.empty())
        return false;
    const std::string name(waylandDisplay);
    const std::unique_ptr<wl_display, DisplayDisconnect> display(wl_display_connect(name.c_str()));
    if (!display)
        return false;
    const std::unique_ptr<wl_registry, RegistryDestroy> registry(
        wl_display_get_registry(display.get()));
    return RegistryOffersLayerShell(display.get(), registry.get(), nullptr);
}

bool ConnectionOffersLayerShell(wl_display *display)
{
    if (!display)
        return false;
    const std::unique_ptr<wl_event_queue, QueueDestroy> queue(wl_display_create_queue(display));
    if (!queue)
        return false;
    // The registry is made through a wrapper of the display that sends its events to the queue,
    // so no event of the registry can reach the connection's own queue before it has a listener.
    const std::unique_ptr<wl_display, WrapperDestroy> wrapper(
        static_cast<wl_display *>(wl_proxy_create_wrapper(display)));
    if (!wrapper)
        return false;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapper.get()), queue.get());
    // Destroyed before the queue it is on.
    const std::unique_ptr<wl_registry, RegistryDestroy> registry(
        wl_display_get_registry(wrapper.get()));
    return RegistryOffersLayerShell(display, registry.get(), queue.get());
}
