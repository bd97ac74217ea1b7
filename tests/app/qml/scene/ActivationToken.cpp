// Asks the Wayland compositor for an activation token, as a launcher does
// before it starts a program, and prints it: the token that a start is
// given in XDG_ACTIVATION_TOKEN.
#include <cstdio>
#include <cstring>
#include <string>

#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

namespace {

xdg_activation_v1* activation = nullptr;
std::string token;

void announced(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        activation = static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener{.global = announced, .global_remove = withdrawn};

void given(void*, xdg_activation_token_v1*, const char* value) { token = value; }

const xdg_activation_token_v1_listener tokenListener{.done = given};

}  // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::perror("activation-token: no Wayland display");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    if (!activation) {
        std::fputs("activation-token: the compositor offers no xdg_activation_v1\n", stderr);
        return 1;
    }
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(request, &tokenListener, nullptr);
    xdg_activation_token_v1_commit(request);
    while (token.empty() && wl_display_dispatch(display) != -1) {}
    // The compositor keeps a token it has given for the start it is meant for.
    xdg_activation_token_v1_destroy(request);
    xdg_activation_v1_destroy(activation);
    wl_display_disconnect(display);
    if (token.empty()) {
        std::fputs("activation-token: the compositor gave no token\n", stderr);
        return 1;
    }
    std::printf("%s\n", token.c_str());
    return 0;
}
