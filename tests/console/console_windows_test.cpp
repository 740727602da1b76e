// The Windows key read when standard input is not a console: it returns -1 at once, whatever kind
// of handle stands in for the console, and takes nothing from that input.
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console.hpp"

namespace {

// Standard input, both the C runtime's descriptor 0 and the Win32 standard handle, replaced by
// a handle that this object takes over, for the object's lifetime.
class replaced_stdin {
 public:
  explicit replaced_stdin(HANDLE replacement)
      : saved_fd_(_dup(0)), saved_handle_(GetStdHandle(STD_INPUT_HANDLE)) {
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(replacement), _O_RDONLY);
    _dup2(fd, 0);
    _close(fd);
    SetStdHandle(STD_INPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(0)));
  }
  ~replaced_stdin() {
    if (saved_fd_ >= 0) {
      _dup2(saved_fd_, 0);
      _close(saved_fd_);
    } else {
      _close(0);
    }
    SetStdHandle(STD_INPUT_HANDLE, saved_handle_);
  }
  replaced_stdin(const replaced_stdin&) = delete;
  replaced_stdin& operator=(const replaced_stdin&) = delete;

 private:
  int saved_fd_;  // -1 when the process started without a standard input
  HANDLE saved_handle_;
};

// Every byte left on descriptor 0, read to its end.
std::string rest_of_stdin() {
  std::string rest;
  char chunk[64];
  int count;
  while ((count = _read(0, chunk, sizeof chunk)) > 0)
    rest.append(chunk, static_cast<std::size_t>(count));
  return rest;
}

HANDLE open_null_device() {
  return CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

// The read end of a pipe whose writer has put the bytes in and closed its end.
HANDLE pipe_holding(const std::string& bytes) {
  HANDLE read_end = INVALID_HANDLE_VALUE;
  HANDLE write_end = INVALID_HANDLE_VALUE;
  if (!CreatePipe(&read_end, &write_end, nullptr, 0)) return INVALID_HANDLE_VALUE;
  DWORD written = 0;
  WriteFile(write_end, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(write_end);
  return read_end;
}

// A temporary disk file holding the bytes, opened for reading; it goes when its handle closes.
HANDLE file_holding(const std::string& bytes) {
  char dir[MAX_PATH];
  char path[MAX_PATH];
  if (GetTempPathA(MAX_PATH, dir) == 0 || GetTempFileNameA(dir, "key", 0, path) == 0)
    return INVALID_HANDLE_VALUE;
  const HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  return file;
}

struct stdin_source {
  const char* name;
  HANDLE (*open)();
  const char* bytes;  // what the source holds, all of which must still be there after the read
};

const stdin_source sources[] = {
    {"null_device", open_null_device, ""},
    {"pipe", [] { return pipe_holding("7\n12\n"); }, "7\n12\n"},
    {"disk_file", [] { return file_holding("7\n12\n"); }, "7\n12\n"},
};

class without_console : public testing::TestWithParam<stdin_source> {};

TEST_P(without_console, getche_returns_minus_one_and_leaves_the_input_unread) {
  const HANDLE source = GetParam().open();
  ASSERT_NE(source, INVALID_HANDLE_VALUE);
  replaced_stdin stdin_from(source);
  EXPECT_EQ(console::getche(), -1);
  EXPECT_EQ(rest_of_stdin(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(redirected, without_console, testing::ValuesIn(sources),
                         [](const testing::TestParamInfo<stdin_source>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
