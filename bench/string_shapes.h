/* SPDX-License-Identifier: MIT */
// The strings both benchmarks search, in four shapes, built from the
// components of real paths so that no byte is picked to suit a particular
// search technique.
//
// For a length L >= 5:
//   path_like       "/usr/lib/sparc64-linux-gnu/..." cut to L bytes, a '/'
//                   every ~7 bytes, the last one at L-5
//   slash_near_end  slash-free filler with a single '/' at L-5
//   no_slash        slash-free filler only
//   slash_at_start  a '/' at 0, then slash-free filler
// For 1 <= L < 5 there is no byte L-5: path_like and slash_near_end put
// their only '/' at 0 instead, like slash_at_start. At L = 0 every shape is
// the empty string.
#ifndef BENCH_STRING_SHAPES_H
#define BENCH_STRING_SHAPES_H

#include <stddef.h>

namespace bench {

enum class Shape { path_like, slash_near_end, no_slash, slash_at_start };

inline constexpr Shape kShapes[] = {Shape::path_like, Shape::slash_near_end,
                                    Shape::no_slash, Shape::slash_at_start};

constexpr const char *shape_name(Shape shape) {
  switch (shape) {
    case Shape::path_like: return "path_like";
    case Shape::slash_near_end: return "slash_near_end";
    case Shape::no_slash: return "no_slash";
    case Shape::slash_at_start: return "slash_at_start";
  }
  return "?";
}

// 5.8 bytes on average, so joined by '/' they give a slash every 6.8 bytes.
inline constexpr const char *kPathComponents[] = {
    "usr",   "lib",   "sparc64-linux-gnu", "gcc",        "include",
    "bits",  "share", "locale",            "en_gb",      "lc_messages",
    "local", "bin",   "python3.11",        "site-packages", "etc",
    "ssl",   "certs", "var",               "cache",      "archives",
    "fonts", "opt",   "doc"};

// dst[0, n) = the components, cycled, each preceded by `separator`; the
// stream starts at its first separator or just after it.
inline void write_components(char *dst, size_t n, char separator,
                             bool leading_separator) {
  size_t i = 0;
  bool skip_separator = !leading_separator;
  while (i < n) {
    for (const char *component : kPathComponents) {
      if (!skip_separator && i < n) dst[i++] = separator;
      skip_separator = false;
      for (const char *c = component; *c != '\0' && i < n; ++c) dst[i++] = *c;
    }
  }
}

// Writes the string of `shape` and `length` bytes, and its NUL, at dst.
inline void write_shape(char *dst, Shape shape, size_t length) {
  const size_t last_slash = length >= 5 ? length - 5 : 0;
  switch (shape) {
    case Shape::path_like:
      write_components(dst, length, '/', true);
      for (size_t i = last_slash + 1; i < length; ++i)
        if (dst[i] == '/') dst[i] = '-';
      break;
    case Shape::slash_near_end:
    case Shape::no_slash:
      write_components(dst, length, '-', false);
      break;
    case Shape::slash_at_start:
      if (length > 0) dst[0] = '/';
      if (length > 1) write_components(dst + 1, length - 1, '-', false);
      break;
  }
  if (length > 0 && (shape == Shape::path_like || shape == Shape::slash_near_end))
    dst[last_slash] = '/';
  dst[length] = '\0';
}

// Where the name starts: just past the last '/', or at s if there is none.
inline const char *expected_name(const char *s) {
  const char *name = s;
  for (const char *p = s; *p != '\0'; ++p)
    if (*p == '/') name = p + 1;
  return name;
}

}  // namespace bench

#endif
