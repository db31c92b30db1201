// Preloaded in front of a program by bench/editor_idle.sh: writes the wall-clock time (ns since the
// epoch) of the first picture the program hands the X server to the file FIRSTPAINT_FILE, so that
// process start to first paint is measured on the shipped program from outside.
#include <xcb/xcb.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic<bool> g_seen{false};

void firstPicture(const char *how) {
    if (g_seen.exchange(true))
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char *path = std::getenv("FIRSTPAINT_FILE");
    if (!path)
        return;
    if (FILE *f = std::fopen(path, "w")) {
        std::fprintf(f, "%lld %s\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, how);
        std::fclose(f);
    }
}

template <typename F> F next(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

xcb_void_cookie_t xcb_put_image(xcb_connection_t *c, uint8_t format, xcb_drawable_t drawable,
                                xcb_gcontext_t gc, uint16_t width, uint16_t height, int16_t dst_x,
                                int16_t dst_y, uint8_t left_pad, uint8_t depth, uint32_t data_len,
                                const uint8_t *data) {
    firstPicture("put_image");
    static const auto real = next<decltype(&xcb_put_image)>("xcb_put_image");
    return real(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t *c, xcb_drawable_t src, xcb_drawable_t dst,
                                xcb_gcontext_t gc, int16_t src_x, int16_t src_y, int16_t dst_x, int16_t dst_y,
                                uint16_t width, uint16_t height) {
    firstPicture("copy_area");
    static const auto real = next<decltype(&xcb_copy_area)>("xcb_copy_area");
    return real(c, src, dst, gc, src_x, src_y, dst_x, dst_y, width, height);
}

// From xcb/shm.h, which the machines do not carry.
xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t *c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height, int16_t dst_x,
                                    int16_t dst_y, uint8_t depth, uint8_t format, uint8_t send_event,
                                    uint32_t shmseg, uint32_t offset) {
    firstPicture("shm_put_image");
    static const auto real = next<decltype(&xcb_shm_put_image)>("xcb_shm_put_image");
    return real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x, dst_y,
                depth, format, send_event, shmseg, offset);
}
}
