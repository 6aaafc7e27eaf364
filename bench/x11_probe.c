/* Watches a rectangle of the X display and prints when it changes, for the
   responsiveness measurements under Wine (bench/wine_responsiveness.sh).
   Screenshots through ImageMagick take about 0.1 s each; this polls the same
   pixels every 2 ms, so a 50 ms delay can be seen.

   x11_probe MODE X Y W H SECONDS
     first    the time of the rectangle's first change
     changes  the time of every change until SECONDS have passed
     text     the time it first shows dark text on a light field
   Prints "ready" once the rectangle has been read for the first time, then one
   time (seconds since the epoch, CLOCK_REALTIME) per line; exits 1 on time-out. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static uint64_t Hash(XImage *image, int w, int h) {
  uint64_t hash = 1469598103934665603ull;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) hash = (hash ^ XGetPixel(image, x, y)) * 1099511628211ull;
  return hash;
}

/* Dark glyphs on a mostly light field: the box is drawn and holds text. */
static int ShowsText(XImage *image, int w, int h) {
  long light = 0, dark = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      int sum = (int)((p >> 16) & 0xFF) + (int)((p >> 8) & 0xFF) + (int)(p & 0xFF);
      if (sum > 600) ++light;
      else if (sum < 240) ++dark;
    }
  }
  return light * 2 > (long)w * h && dark >= 20;
}

int main(int argc, char **argv) {
  if (argc != 7) {
    fprintf(stderr, "usage: x11_probe first|changes|text X Y W H SECONDS\n");
    return 2;
  }
  const char *mode = argv[1];
  int x = atoi(argv[2]), y = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
  double until = Now() + atof(argv[6]);
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "x11_probe: cannot open the display\n");
    return 2;
  }
  Window root = DefaultRootWindow(display);
  XImage *image = XGetImage(display, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!image) return 2;
  uint64_t last = Hash(image, w, h);
  XDestroyImage(image);
  printf("ready\n");
  fflush(stdout);
  int seen = 0;
  long polls = 0, failed = 0;
  while (Now() < until) {
    ++polls;
    struct timespec pause = {0, 2000000};
    nanosleep(&pause, NULL);
    image = XGetImage(display, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!image) {
      ++failed;
      continue;
    }
    double at = Now();
    int hit;
    if (strcmp(mode, "text") == 0) {
      hit = ShowsText(image, w, h);
    } else {
      uint64_t hash = Hash(image, w, h);
      hit = hash != last;
      last = hash;
    }
    XDestroyImage(image);
    if (!hit) continue;
    printf("%.3f\n", at);
    fflush(stdout);
    seen = 1;
    if (strcmp(mode, "changes") != 0) break;
  }
  XCloseDisplay(display);
  if (!seen) fprintf(stderr, "x11_probe: nothing seen in %ld reads (%ld failed)\n", polls, failed);
  return seen ? 0 : 1;
}
