/*
 * Opens its own Xlib connection to grab the screen rectangle as a ZPixmap image, then copies each
 * pixel, masked to its low 24 bits, into a row-major vector.
 */
#include "X11TestScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool X11_Test_Screen(const std::string& display, int32 x, int32 y, int32 w, int32 h, std::vector<uint32>& out) {
  // Cleared first, so a display that fails to open or an image that fails to read leaves out
  // empty.
  out.clear();
  Display* dpy = XOpenDisplay(display.c_str());
  if (!dpy) return false;
  XImage* im = XGetImage(dpy, DefaultRootWindow(dpy), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (im) {
    // Pixel (xx, yy) goes to index yy*w+xx; with w=4, pixel (1, 2) lands at 9.
    out.resize(size_t(w) * size_t(h));
    for (int32 yy = 0; yy < h; ++yy)
      for (int32 xx = 0; xx < w; ++xx) out[size_t(yy) * size_t(w) + size_t(xx)] = uint32(XGetPixel(im, xx, yy)) & 0xFFFFFFu;
    XDestroyImage(im);
  }
  XCloseDisplay(dpy);
  return im != nullptr;
}
