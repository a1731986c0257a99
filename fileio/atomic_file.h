// atomic_file: a file written as a whole. Everything goes to a temporary file
// beside the target (the same folder, so that the rename cannot cross file
// systems); commit() flushes it to the disk and renames it over the target.
// Until commit() succeeds the target is untouched, so a full disk or a failed
// write never destroys the last good copy; a failed commit, abandon() or the
// destructor removes the temporary file.
//
//   atomic_file out;
//   if (!out.open(name)) return report_error(...);     // cannot be created
//   std::fputs(text, out.file());
//   if (!out.commit()) return report_error(...);       // a write failed
//
// A target that exists but is not a regular file (a device such as
// /dev/null, a pipe) is written in place: renaming over it would replace the
// device. A symbolic link is followed, so the file it names is replaced and
// the link stays.
#pragma once

#include <cstdio>
#include <string>

class atomic_file {
 public:
  atomic_file() = default;
  atomic_file(const atomic_file&) = delete;
  atomic_file& operator=(const atomic_file&) = delete;
  /// Abandons a file not committed.
  ~atomic_file() { abandon(); }

  /// Starts writing `target` with stdio mode `mode` ("wb" or "w"). False, with
  /// errno set, when the file could not be written: the folder is missing or
  /// not writable, or the target exists and is not writable.
  bool open(const std::string& target, const char* mode = "wb");
  /// The stream to write to; null when not open.
  std::FILE* file() const { return file_; }
  bool is_open() const { return file_ != nullptr; }

  /// Flushes, syncs and closes the file and renames it over the target. False
  /// when any write, the flush, the sync, the close or the rename failed; the
  /// target is then as it was and the temporary file is gone.
  bool commit();
  /// Closes and removes the temporary file; the target is as it was.
  void abandon();

 private:
  std::FILE* file_ = nullptr;
  std::string target_;     // the file to replace (a link resolved)
  std::string temporary_;  // the file written; empty when writing in place
};
