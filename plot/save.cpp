// Saving the graph.

#include "plot/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/bitmap_file.h"

namespace {

// Writes all of the text to the descriptor; false on any failed write.
bool write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool replace_file_text(const char* name, const std::string& text) {
  std::string target = name;
  struct stat st;
  bool exists = ::stat(name, &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a pipe is written as it is: it cannot be replaced.
    const int fd = ::open(name, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = write_all(fd, text);
    return ::close(fd) == 0 && written;
  }
  // A link is followed, so the file it names is replaced, not the link.
  char real[PATH_MAX];
  if (exists && ::realpath(name, real)) target = real;

  std::string temporary = target + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  mode_t mode = exists ? st.st_mode & 07777 : 0;
  if (!exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, text) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool save_text_file(const plot_state& st, const char* name) {
  graph_tables t = st.tables;
  const axis_settings& a = st.axis;
  const float in_use[AXIS_COUNT] = {a.minx, a.maxx, a.xinc, a.miny, a.maxy, a.yinc};  // ORDER AXIS
  std::copy(in_use, in_use + AXIS_COUNT, t.axis);
  return replace_file_text(name, graph_file_text(t));
}

bitmap_format bitmap_format_of(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool png = upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".PNG") == 0;
  return png && upper.find(".MSP") == std::string::npos ? BITMAP_PNG : BITMAP_MSP;
}

bool save_bitmap_file(const plot_state& st, const char* name, bitmap_format format) {
  return format == BITMAP_PNG ? save_png_file(st.display, name, 1) : save_msp_file(st.display, name);
}
