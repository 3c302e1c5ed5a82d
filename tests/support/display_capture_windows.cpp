#include <allegro5/allegro.h>
#include <allegro5/allegro_windows.h>
#include <windows.h>

#include "display_capture.h"

const char* displayCaptureProblem()
{
    return "";
}

// The window's client area copied through its device context into a
// top-down 32-bit image, whose pixels are 0x00RRGGBB as the X server's are.
// Reading a pixel back waits for the driver to carry out all it was given,
// the last flip included: only then does the window show it.
WindowImage captureDisplay(ALLEGRO_DISPLAY* display)
{
    WindowImage image;
    ALLEGRO_BITMAP* const backBuffer = al_get_backbuffer(display);
    if (al_lock_bitmap_region(backBuffer, 0, 0, 1, 1, ALLEGRO_PIXEL_FORMAT_ANY,
                              ALLEGRO_LOCK_READONLY) != nullptr) {
        al_unlock_bitmap(backBuffer);
    }
    const HWND window = al_get_win_window_handle(display);
    RECT client;
    if (window == nullptr || !GetClientRect(window, &client)) return image;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const HDC windowContext = GetDC(window);
    const HDC copyContext = CreateCompatibleDC(windowContext);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP copy = CreateDIBSection(copyContext, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (copy != nullptr) {
        const HGDIOBJ previous = SelectObject(copyContext, copy);
        if (BitBlt(copyContext, 0, 0, width, height, windowContext, 0, 0, SRCCOPY)) {
            const auto* pixels = static_cast<const std::uint32_t*>(bits);
            image.width = width;
            image.height = height;
            image.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
            for (std::uint32_t& pixel : image.pixels) pixel &= 0xFFFFFF;
        }
        SelectObject(copyContext, previous);
        DeleteObject(copy);
    }
    DeleteDC(copyContext);
    ReleaseDC(window, windowContext);
    return image;
}
