// SPDX-License-Identifier: MIT
// The C program's checks from C++: the header declares the functions with C
// linkage, so this links against the same symbols.
#include <err.h>
#include <link.h>
#include <progname.h>

#include <cstddef>
#include <cstring>
#include <iostream>
#include <string_view>

namespace {

int is_libprogname(dl_phdr_info *info, std::size_t, void *) {
  return std::string_view(info->dlpi_name).ends_with("/libprogname.so.1");
}

}  // namespace

int main() {
  static const char path[] = "/usr/libexec/autopkgtest/renamed";

  std::cout << getprogname() << '\n';
  setprogname(path);
  if (getprogname() != std::strrchr(path, '/') + 1) return 1;
  std::cout << getprogname() << '\n'
            << (dl_iterate_phdr(is_libprogname, nullptr) ? "shared" : "static") << std::endl;
  warnx("linked");
  return 0;
}
