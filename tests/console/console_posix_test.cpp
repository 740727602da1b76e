// The console layer on a pseudo-terminal that each test makes for itself, so the tests need no
// terminal from whoever runs them. Each console call runs in a child whose controlling terminal
// is the slave side; the parent keeps the slave open to read its mode and types on the master.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "console.hpp"

namespace {

using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

// Every wait ends as soon as its event comes; this only bounds a wait for an event that never
// comes, generously enough for a sanitized build on a loaded machine.
constexpr auto patience = 10s;

// Big5 for "請按任意鍵繼續 . . . ".
const std::string request = "\xBD\xD0\xAB\xF6\xA5\xF4\xB7\x4E\xC1\xE4\xC4\x7E\xC4\xF2 . . . ";

enum class operation { pause, getche };

std::string to_string(operation op) {
  return op == operation::pause ? "pause" : "getche";
}

std::ostream& operator<<(std::ostream& os, operation op) {
  return os << to_string(op);
}

// Runs op in the child; 0 when getche returned expected_key or pause returned.
int run(operation op, int expected_key) {
  if (op == operation::pause) {
    console::pause(request.c_str());
    return 0;
  }
  return console::getche() == expected_key ? 0 : 1;
}

// The dispositions and mask of the signals that a key wait takes over.
struct signal_state {
  std::vector<void (*)(int)> handlers;
  std::vector<bool> blocked;
  bool operator==(const signal_state&) const = default;
};

signal_state current_signal_state() {
  signal_state state;
  sigset_t mask;
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction action;
    sigaction(signal_number, nullptr, &action);
    state.handlers.push_back(action.sa_handler);
    state.blocked.push_back(sigismember(&mask, signal_number) == 1);
  }
  return state;
}

// Runs op in the child and checks that it left the signal state as it found it: 0 when both
// hold, 3 when only the signal state differs.
int run_keeping_signal_state(operation op, int expected_key) {
  const signal_state before = current_signal_state();
  const int result = run(op, expected_key);
  if (result != 0) return result;
  return current_signal_state() == before ? 0 : 3;
}

// A forked child; killed and reaped on destruction unless it was reaped already.
class child_process {
 public:
  // The child runs setup, then exits with the result of body.
  child_process(const std::function<void()>& setup, const std::function<int()>& body) {
    std::cout.flush();
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      setup();
      _exit(body());
    }
  }
  ~child_process() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  child_process(const child_process&) = delete;
  child_process& operator=(const child_process&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The wait status once the child has ended; nullopt while it runs, after at most `within`.
  std::optional<int> wait(steady::duration within = patience) {
    const auto deadline = steady::now() + within;
    while (!status_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
      } else if (steady::now() >= deadline) {
        break;
      } else {
        std::this_thread::sleep_for(1ms);
      }
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

bool exited_with(const std::optional<int>& status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

bool killed_by(const std::optional<int>& status, int signal_number) {
  return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signal_number;
}

// Reads from fd until `count` bytes have come or patience runs out, then for a short while more,
// so that bytes beyond the expected ones show in the result.
std::string read_output(int fd, std::size_t count) {
  std::string output;
  auto deadline = steady::now() + patience;
  bool settling = false;
  for (;;) {
    if (!settling && output.size() >= count) {
      settling = true;
      deadline = steady::now() + 100ms;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now());
    if (left.count() <= 0) return output;
    pollfd readable = {fd, POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[256];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return output;
    output.append(buffer, static_cast<std::size_t>(got));
  }
}

bool same_mode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// Non-canonical, one byte at a time with no timer, echoing exactly when echo is set.
bool in_one_key_mode(const termios& mode, bool echo) {
  return (mode.c_lflag & ICANON) == 0 && ((mode.c_lflag & ECHO) != 0) == echo &&
         mode.c_cc[VMIN] == 1 && mode.c_cc[VTIME] == 0;
}

class terminal_test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    termios mode;
    ASSERT_EQ(tcgetattr(slave_, &mode), 0);
    // Canonical mode ignores these, and no one-key mode has them, so a restore to any mode but
    // the saved one shows.
    mode.c_cc[VMIN] = 5;
    mode.c_cc[VTIME] = 2;
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &mode), 0);
    ASSERT_EQ(tcgetattr(slave_, &before_), 0);
  }
  void TearDown() override {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  // Starts body in a child that leads a session of its own, with the slave as its controlling
  // terminal and standard streams; extra_setup runs in the child before body.
  child_process start(
      const std::function<int()>& body, const std::function<void()>& extra_setup = [] {}) {
    const int master = master_;
    const int slave = slave_;
    return child_process(
        [=] {
          setsid();
          ioctl(slave, TIOCSCTTY, 0);
          for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            dup2(slave, fd);
          // Either may have been given a standard stream's number when the runner had it closed.
          if (master > STDERR_FILENO) close(master);
          if (slave > STDERR_FILENO) close(slave);
          extra_setup();
        },
        body);
  }

  termios mode_now() const {
    termios mode = {};
    tcgetattr(slave_, &mode);
    return mode;
  }

  // Waits until the child has put the terminal in one-key mode, at most `patience`.
  bool wait_for_one_key_mode(bool echo) const {
    const auto deadline = steady::now() + patience;
    while (!in_one_key_mode(mode_now(), echo)) {
      if (steady::now() >= deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  void type(const std::string& keys) const {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  int master_ = -1;
  int slave_ = -1;
  termios before_;
};

TEST_F(terminal_test, pause_shows_the_request_and_one_key_ends_the_wait_unechoed) {
  child_process child = start([] { return run_keeping_signal_state(operation::pause, 0); });
  ASSERT_TRUE(child.started());
  EXPECT_EQ(read_output(master_, request.size()), request);
  ASSERT_TRUE(wait_for_one_key_mode(false));
  type("x");
  EXPECT_TRUE(exited_with(child.wait(), 0));
  // Only the line break after the key: the key itself is not echoed.
  EXPECT_EQ(read_output(master_, 2), "\r\n");
  EXPECT_TRUE(same_mode(mode_now(), before_));
}

class getche_test : public terminal_test, public ::testing::WithParamInterface<unsigned char> {};

TEST_P(getche_test, echoes_the_key_and_returns_it) {
  const unsigned char key = GetParam();
  child_process child = start([key] { return run_keeping_signal_state(operation::getche, key); });
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(wait_for_one_key_mode(true));
  // No request and nothing else before the key.
  EXPECT_EQ(read_output(master_, 0), "");
  type(std::string(1, static_cast<char>(key)));
  EXPECT_TRUE(exited_with(child.wait(), 0));
  EXPECT_EQ(read_output(master_, 1), std::string(1, static_cast<char>(key)));
  EXPECT_TRUE(same_mode(mode_now(), before_));
}

// A byte above 127 must come back as itself, not as a negative char.
INSTANTIATE_TEST_SUITE_P(keys, getche_test, ::testing::Values('k', 0xE9),
                         [](const auto& info) { return "byte_" + std::to_string(info.param); });

// How a wait is ended from outside: a signal sent to the child, or a key that the terminal
// turns into a signal.
struct interruption {
  const char* name;
  int signal_number;
  bool typed;
};

void PrintTo(const interruption& how, std::ostream* os) {
  *os << how.name;
}

class interrupted_wait_test
    : public terminal_test,
      public ::testing::WithParamInterface<std::tuple<operation, interruption>> {};

TEST_P(interrupted_wait_test, dies_by_the_signal_with_the_mode_restored) {
  const operation op = std::get<0>(GetParam());
  const interruption how = std::get<1>(GetParam());
  child_process child = start([op] { return run(op, -2); },
                              [] {
                                // SIGQUIT's default action would write a core file.
                                const rlimit no_core = {0, 0};
                                setrlimit(RLIMIT_CORE, &no_core);
                              });
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(wait_for_one_key_mode(op == operation::getche));
  if (how.typed) {
    type(std::string(1,
                     static_cast<char>(before_.c_cc[how.signal_number == SIGINT ? VINTR : VQUIT])));
  } else {
    ASSERT_EQ(kill(child.pid(), how.signal_number), 0);
  }
  EXPECT_TRUE(killed_by(child.wait(), how.signal_number));
  EXPECT_TRUE(same_mode(mode_now(), before_));
}

INSTANTIATE_TEST_SUITE_P(
    signals, interrupted_wait_test,
    ::testing::Combine(::testing::Values(operation::pause, operation::getche),
                       ::testing::Values(interruption{"sigint", SIGINT, false},
                                         interruption{"sigterm", SIGTERM, false},
                                         interruption{"sighup", SIGHUP, false},
                                         interruption{"sigquit", SIGQUIT, false},
                                         interruption{"typed_interrupt", SIGINT, true},
                                         interruption{"typed_quit", SIGQUIT, true})),
    [](const auto& info) {
      return to_string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

TEST_F(terminal_test, an_ignored_interrupt_stays_ignored_and_the_wait_goes_on) {
  child_process child = start([] { return run_keeping_signal_state(operation::pause, 0); },
                              [] { std::signal(SIGINT, SIG_IGN); });
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(wait_for_one_key_mode(false));
  ASSERT_EQ(kill(child.pid(), SIGINT), 0);
  // A wait that took the signal up would end now; this one must still be waiting.
  EXPECT_FALSE(child.wait(200ms));
  EXPECT_TRUE(in_one_key_mode(mode_now(), false));
  type("x");
  EXPECT_TRUE(exited_with(child.wait(), 0));
  EXPECT_EQ(read_output(master_, request.size() + 2), request + "\r\n");
  EXPECT_TRUE(same_mode(mode_now(), before_));
}

// The write end of the pipe on which the child's own interrupt handler reports each call.
int handler_report_fd = -1;

extern "C" void report_interrupt(int) {
  const char mark = 'h';
  [[maybe_unused]] const ssize_t written = write(handler_report_fd, &mark, 1);
}

TEST_F(terminal_test, a_handled_interrupt_reaches_the_handler_and_the_wait_goes_on) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  child_process child = start([] { return run_keeping_signal_state(operation::pause, 0); },
                              [&report] {
                                close(report[0]);
                                handler_report_fd = report[1];
                                struct sigaction action = {};
                                action.sa_handler = report_interrupt;
                                sigaction(SIGINT, &action, nullptr);
                              });
  close(report[1]);
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(wait_for_one_key_mode(false));
  ASSERT_EQ(kill(child.pid(), SIGINT), 0);
  EXPECT_EQ(read_output(report[0], 1), "h");
  // The handler runs with the terminal's own mode back; the wait then takes it over again.
  ASSERT_TRUE(wait_for_one_key_mode(false));
  type("x");
  EXPECT_TRUE(exited_with(child.wait(), 0));
  EXPECT_EQ(read_output(master_, request.size() + 2), request + "\r\n");
  EXPECT_TRUE(same_mode(mode_now(), before_));
  close(report[0]);
}

// Bytes waiting on the slave side, in non-canonical mode so that a partial line counts too. Leaves
// the slave in that mode.
int pending_input(int slave) {
  termios raw;
  tcgetattr(slave, &raw);
  raw.c_lflag &= ~(ICANON | ECHO);
  tcsetattr(slave, TCSANOW, &raw);
  int count = -1;
  ioctl(slave, FIONREAD, &count);
  return count;
}

// Keys typed before the request are dropped: the wait goes on until a key comes after it.
TEST_F(terminal_test, pause_discards_type_ahead) {
  child_process child = start([] {
    // The line typed by the test is waiting before the wait begins.
    pollfd readable = {STDIN_FILENO, POLLIN, 0};
    poll(&readable, 1, -1);
    return run_keeping_signal_state(operation::pause, 0);
  });
  ASSERT_TRUE(child.started());
  type("early\n");
  ASSERT_TRUE(wait_for_one_key_mode(false));
  EXPECT_FALSE(child.wait(200ms));
  type("x");
  EXPECT_TRUE(exited_with(child.wait(), 0));
  EXPECT_TRUE(same_mode(mode_now(), before_));
  EXPECT_EQ(pending_input(slave_), 0);
}

// Every byte of a key that sends several (an arrow's escape sequence, a UTF-8 character) is taken
// by the wait, so none of them is left for the shell to read.
class multi_byte_key_test : public terminal_test,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(multi_byte_key_test, pause_takes_the_whole_key) {
  child_process child = start([] { return run_keeping_signal_state(operation::pause, 0); });
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(wait_for_one_key_mode(false));
  type(GetParam());
  EXPECT_TRUE(exited_with(child.wait(), 0));
  EXPECT_TRUE(same_mode(mode_now(), before_));
  EXPECT_EQ(pending_input(slave_), 0);
}

INSTANTIATE_TEST_SUITE_P(keys, multi_byte_key_test,
                         ::testing::Values("\x1b[A", "\x1bOP", "\x1b[15~", "\xC3\xA9",
                                           "\xE4\xB8\xAD"),
                         [](const auto& info) { return "key_" + std::to_string(info.index); });

// Standard output that is not a terminal: no request is written to it and no key is waited for,
// though standard input is a terminal.
TEST_F(terminal_test, pause_with_output_redirected_neither_writes_nor_waits) {
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  child_process child = start([] { return run_keeping_signal_state(operation::pause, 0); },
                              [&output] {
                                dup2(output[1], STDOUT_FILENO);
                                close(output[0]);
                                close(output[1]);
                              });
  close(output[1]);
  ASSERT_TRUE(child.started());
  EXPECT_TRUE(exited_with(child.wait(), 0));
  EXPECT_EQ(read_output(output[0], 0), "");
  EXPECT_EQ(read_output(master_, 0), "");
  EXPECT_TRUE(same_mode(mode_now(), before_));
  close(output[0]);
}

// Ctrl-Z during the wait, then fg: the request is written again and the wait goes on. The wait runs
// in a process group of its own, which the child puts in the foreground as a job-control shell
// does; a process group without such a parent in its session is orphaned, and the terminal's stop
// would not stop it. The child reports the job's changes on a pipe: its pid, then 'S' when it
// stops, 'C' when it continues, and 'E' when it exits, the child then exiting with the job's
// status.
TEST_F(terminal_test, pause_gives_the_mode_back_while_stopped_and_asks_again_after_fg) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  child_process shell = start(
      [&report] {
        close(report[0]);
        int go[2];
        if (pipe(go) != 0) return 90;
        const pid_t job = fork();
        if (job == 0) {
          char ready;
          close(go[1]);
          if (read(go[0], &ready, 1) != 1) _exit(91);
          _exit(run_keeping_signal_state(operation::pause, 0));
        }
        close(go[0]);
        setpgid(job, job);
        tcsetpgrp(STDIN_FILENO, job);
        if (write(report[1], &job, sizeof job) != sizeof job) return 92;
        if (write(go[1], "g", 1) != 1) return 93;
        for (;;) {
          int status = 0;
          if (waitpid(job, &status, WUNTRACED | WCONTINUED) != job) return 94;
          const char event = WIFSTOPPED(status) ? 'S' : WIFCONTINUED(status) ? 'C' : 'E';
          if (write(report[1], &event, 1) != 1) return 95;
          if (event == 'E') return WIFEXITED(status) ? WEXITSTATUS(status) : 96;
        }
      },
      [] {});
  close(report[1]);
  ASSERT_TRUE(shell.started());
  pid_t job = -1;
  ASSERT_EQ(read(report[0], &job, sizeof job), static_cast<ssize_t>(sizeof job));
  ASSERT_TRUE(wait_for_one_key_mode(false));
  EXPECT_EQ(read_output(master_, request.size()), request);
  type(std::string(1, static_cast<char>(before_.c_cc[VSUSP])));
  EXPECT_EQ(read_output(report[0], 1), "S");
  EXPECT_TRUE(same_mode(mode_now(), before_));
  ASSERT_EQ(kill(job, SIGCONT), 0);
  EXPECT_EQ(read_output(report[0], 1), "C");
  ASSERT_TRUE(wait_for_one_key_mode(false));
  // The screen may have changed meanwhile (the shell's job report, its prompt): the request is
  // written again, so the wait is never silent.
  EXPECT_EQ(read_output(master_, request.size()), request);
  type("x");
  EXPECT_EQ(read_output(report[0], 1), "E");
  EXPECT_TRUE(exited_with(shell.wait(), 0));
  EXPECT_TRUE(same_mode(mode_now(), before_));
  close(report[0]);
}

// Standard input that is not a terminal: a pipe that holds a byte and stays open, so a read
// would either take the byte or block, or /dev/null.
class not_a_terminal_test
    : public ::testing::TestWithParam<std::tuple<operation, bool /* from a pipe */>> {};

TEST_P(not_a_terminal_test, returns_at_once_reading_and_writing_nothing) {
  const operation op = std::get<0>(GetParam());
  const bool from_pipe = std::get<1>(GetParam());
  int input[2] = {-1, -1};
  if (from_pipe) {
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(write(input[1], "q", 1), 1);
  } else {
    input[0] = open("/dev/null", O_RDONLY);
    ASSERT_GE(input[0], 0);
  }
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  {
    child_process child(
        [&] {
          dup2(input[0], STDIN_FILENO);
          dup2(output[1], STDOUT_FILENO);
        },
        [op] { return run_keeping_signal_state(op, -1); });
    ASSERT_TRUE(child.started());
    close(output[1]);
    EXPECT_TRUE(exited_with(child.wait(), 0));
  }
  EXPECT_EQ(read_output(output[0], 0), "");
  if (from_pipe) {
    fcntl(input[0], F_SETFL, O_NONBLOCK);
    char left = 0;
    EXPECT_EQ(read(input[0], &left, 1), 1);
    EXPECT_EQ(left, 'q');
    close(input[1]);
  }
  close(input[0]);
  close(output[0]);
}

INSTANTIATE_TEST_SUITE_P(inputs, not_a_terminal_test,
                         ::testing::Combine(::testing::Values(operation::pause, operation::getche),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_pipe" : "_dev_null");
                         });

}  // namespace
