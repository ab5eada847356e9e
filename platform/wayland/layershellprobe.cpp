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
    if (!registry)
        return false;
    bool offered = false;
    if (wl_registry_add_listener(registry.get(), &RegistryListener, &offered) != 0)
        return false;
    // The compositor announces all its globals before it answers the round trip.
    return wl_display_roundtrip(display.get()) >= 0 && offered;
}
