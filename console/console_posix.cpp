// The console on a POSIX terminal: the standard streams through write(2) and read(2), and one key
// read in non-canonical mode, with the terminal's mode put back however the read ends.
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include "console.hpp"

namespace {

// The signals that end or stop a key wait from outside; each would otherwise leave the terminal in
// the one-key mode for the shell that takes it back. A stop (SIGTSTP) is caught the same way: the
// mode goes back, the stop takes effect, and once the process is continued the wait starts again.
constexpr int guarded_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
constexpr int guarded_count = sizeof guarded_signals / sizeof guarded_signals[0];

// The guarded signal that arrived during the current wait, or 0.
volatile std::sig_atomic_t caught_signal = 0;

// Notes the signal and nothing more; the waiting code acts on it once pselect returns.
extern "C" void record_signal(int signal_number) {
  caught_signal = signal_number;
}

// Holds the terminal on standard input in one-key mode for its lifetime. The guarded signals are
// blocked throughout except while read_key waits in pselect under wait_mask(), so the handler
// runs only there and never races with the restore in the destructor. A signal that arrived is
// raised again once the mode and the previous dispositions are back, and takes effect when the mask
// is restored.
class one_key_mode {
 public:
  // Enters non-canonical mode for one byte; the terminal echoes the key only when echo is set.
  one_key_mode(const termios& saved, bool echo) : saved_(saved) {
    sigset_t guarded;
    sigemptyset(&guarded);
    for (int signal_number : guarded_signals)
      sigaddset(&guarded, signal_number);
    sigprocmask(SIG_BLOCK, &guarded, &outer_mask_);

    struct sigaction catcher = {};
    catcher.sa_handler = record_signal;
    catcher.sa_mask = guarded;
    for (int i = 0; i < guarded_count; ++i) {
      sigaction(guarded_signals[i], nullptr, &previous_[i]);
      // An ignored signal stays ignored: catching it would let it end the wait.
      installed_[i] = previous_[i].sa_handler != SIG_IGN;
      if (installed_[i]) sigaction(guarded_signals[i], &catcher, nullptr);
    }

    termios mode = saved_;
    mode.c_lflag &= ~ICANON;
    if (!echo) mode.c_lflag &= ~ECHO;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  }

  // Puts back the mode, the dispositions and the mask, in that order, then lets a caught signal
  // do what it would have done without the wait.
  ~one_key_mode() {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    for (int i = 0; i < guarded_count; ++i) {
      if (installed_[i]) sigaction(guarded_signals[i], &previous_[i], nullptr);
    }
    if (caught_signal != 0) {
      const int signal_number = caught_signal;
      caught_signal = 0;
      std::raise(signal_number);
    }
    sigprocmask(SIG_SETMASK, &outer_mask_, nullptr);
  }

  one_key_mode(const one_key_mode&) = delete;
  one_key_mode& operator=(const one_key_mode&) = delete;

  // The mask to wait under: the caller's own, with the guarded signals unblocked.
  const sigset_t* wait_mask() const { return &outer_mask_; }

 private:
  termios saved_;
  sigset_t outer_mask_;
  struct sigaction previous_[guarded_count];
  bool installed_[guarded_count];
};

// Takes what is left of a key whose first byte was read: an escape sequence or a multi-byte
// character arrives as one burst, so the bytes that follow within a short while belong to it.
void drain_key(const sigset_t* wait_mask) {
  for (;;) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(STDIN_FILENO, &readable);
    timespec burst = {0, 50 * 1000 * 1000};
    const int ready = pselect(STDIN_FILENO + 1, &readable, nullptr, nullptr, &burst, wait_mask);
    if (ready < 0 && errno == EINTR) return;
    if (ready <= 0) return;
    char rest[64];
    if (read(STDIN_FILENO, rest, sizeof rest) <= 0) return;
  }
}

// Reads one byte from the terminal on standard input in one-key mode and returns it (0 to 255);
// -1 when standard input is not a terminal, at end of input or on an error. A signal whose
// previous disposition lets the process go on starts the wait again. With whole_key set, the rest
// of the key's bytes are taken after the first.
int read_key(bool echo, bool whole_key) {
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return -1;
  for (;;) {
    one_key_mode mode(saved, echo);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(STDIN_FILENO, &readable);
    if (pselect(STDIN_FILENO + 1, &readable, nullptr, nullptr, nullptr, mode.wait_mask()) < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    unsigned char key;
    const ssize_t count = read(STDIN_FILENO, &key, 1);
    if (count == 1) {
      if (whole_key) drain_key(mode.wait_mask());
      return key;
    }
    if (count < 0 && errno == EINTR) continue;
    return -1;
  }
}

}  // namespace

bool console::is_terminal(stream s) {
  return isatty(static_cast<int>(s)) == 1;
}

long console::write_some(stream s, const char* bytes, std::size_t count, std::string& reason) {
  for (;;) {
    const ssize_t written = write(static_cast<int>(s), bytes, count);
    if (written >= 0) return static_cast<long>(written);
    if (errno == EINTR) continue;
    reason = std::strerror(errno);
    return -1;
  }
}

long console::read_some(stream s, char* bytes, std::size_t count, std::string& reason) {
  for (;;) {
    const ssize_t got = read(static_cast<int>(s), bytes, count);
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR) continue;
    reason = std::strerror(errno);
    return -1;
  }
}

int console::getche() {
  if (!isatty(STDIN_FILENO)) return -1;
  // The terminal's echo goes straight to the terminal, so pending output must go first.
  std::cout.flush();
  // The terminal driver echoes the key as it echoes any typed input (control keys shown as ^X,
  // Enter as a line break), and only to the terminal, never into a redirected standard output.
  return read_key(true, false);
}

void console::pause(const char* request) {
  // A request on a file or a pipe would wait with nothing on the screen, and a key cannot come
  // from anything but a terminal.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return;
  // Keys typed while the run went on are dropped before the request shows, so a key pressed once
  // it is on the screen is never lost.
  tcflush(STDIN_FILENO, TCIFLUSH);
  std::cout << request << std::flush;
  read_key(false, true);
  std::cout << '\n' << std::flush;
}

console::utf8_output::utf8_output() = default;
console::utf8_output::~utf8_output() = default;
