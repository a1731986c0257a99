#include "fileio/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// The permissions a file created by fopen would get: 0666 less the umask.
mode_t created_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool atomic_file::open(const std::string& target, const char* mode) {
  abandon();
  target_ = target;
  struct stat st;
  bool exists = stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    file_ = std::fopen(target.c_str(), mode);
    return file_ != nullptr;
  }
  if (exists && access(target.c_str(), W_OK) != 0) return false;
  char resolved[PATH_MAX];
  if (exists && realpath(target.c_str(), resolved)) target_ = resolved;

  temporary_ = target_ + ".XXXXXX";
  int fd = mkstemp(temporary_.data());
  if (fd < 0) {
    temporary_.clear();
    return false;
  }
  if (fchmod(fd, exists ? (st.st_mode & 07777) : created_mode()) != 0 ||
      !(file_ = fdopen(fd, mode))) {
    int saved = errno;
    close(fd);
    unlink(temporary_.c_str());
    temporary_.clear();
    errno = saved;
    return false;
  }
  return true;
}

bool atomic_file::commit() {
  if (!file_) return false;
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  if (!temporary_.empty()) ok = ok && fsync(fileno(file_)) == 0;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (temporary_.empty()) return ok;
  ok = ok && std::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    int saved = errno;
    unlink(temporary_.c_str());
    errno = saved;
  }
  temporary_.clear();
  return ok;
}

void atomic_file::abandon() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}
