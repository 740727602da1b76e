// The Windows program's output that cannot be written: under wine, whose drive Z: is the host's
// root, the host's full device stands for a full disk. And the end-of-run wait, which a
// redirected stream never gets.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "program_run.hpp"

namespace {

bool under_wine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

TEST(failed_output, a_full_device_ends_the_run_with_status_3_and_the_reason) {
  if (!under_wine()) GTEST_SKIP() << "needs wine's view of the host's /dev/full";
  const driver_testing::program_run run =
      driver_testing::run_program_with_output_to("2\n300\n", "Z:\\dev\\full");
  EXPECT_EQ(run.status, 3);
  const std::string prefix = "sqrt_digits: cannot write the output: ";
  ASSERT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
  // One line, with the system's reason in it.
  EXPECT_GT(run.err.size(), prefix.size() + 1);
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

// With standard input and standard output redirected the run ends after the dialogue: the
// command interpreter's "pause" would write its request into the output and wait on the input.
TEST(end_of_run_wait, leaves_redirected_output_with_the_dialogue_alone) {
  const std::string dialogue_end = "sqrt(2, 2) = 1.41\n===============================\n\n";
  for (const driver_testing::program_run& run :
       {driver_testing::run_program("2\n3\n"), driver_testing::run_program_piped("2\n3\n")}) {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_GE(run.out.size(), dialogue_end.size());
    EXPECT_EQ(run.out.substr(run.out.size() - dialogue_end.size()), dialogue_end) << run.out;
  }
}

}  // namespace
