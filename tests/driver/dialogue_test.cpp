// The dialogue as a user sees it: whole transcripts of the worked examples, the inputs that read
// the same as they do, and bad input, which must end the run with a message and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue_text.hpp"
#include "program_run.hpp"

#ifndef SQRT_DIGITS_GOLDEN_DIR
#error "SQRT_DIGITS_GOLDEN_DIR must name the directory of the expected transcripts"
#endif

namespace {

using driver_testing::program_run;
using driver_testing::run_program;

std::string golden(const std::string& name) {
  const std::string bytes = driver_testing::read_file(SQRT_DIGITS_GOLDEN_DIR "/" + name);
  EXPECT_FALSE(bytes.empty()) << "missing transcript " << name;
  return bytes;
}

struct transcript_case {
  std::string input;
  std::string transcript;  // file in the golden directory: the whole standard output
};

void PrintTo(const transcript_case& c, std::ostream* os) {
  *os << '"' << c.input << "\" -> " << c.transcript;
}

class transcript : public testing::TestWithParam<transcript_case> {};

// Each transcript holds the two prompts (no echo of the input, which comes from a file), then the
// report lines of every pass; the run ends with status 0 and nothing on standard error.
TEST_P(transcript, matches_byte_for_byte) {
  const program_run run = run_program(GetParam().input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, golden(GetParam().transcript));
}

INSTANTIATE_TEST_SUITE_P(worked_examples, transcript,
                         testing::Values(
                             // The example of the second prompt: 11 decimal places, and a
                             // scaled value of 2 * 10^22, wider than 64 bits.
                             transcript_case{"2\n12\n", "no2_length12.txt"},
                             // Truncated, not rounded: 2.2360, not 2.2361.
                             transcript_case{"5\n5\n", "no5_length5.txt"},
                             // A limit case in pass 7, and the passes after it go on from it.
                             transcript_case{"5\n10\n", "no5_length10.txt"},
                             transcript_case{"24\n3\n", "no24_length3.txt"},
                             // The largest no whose integer part is one digit; limit in pass 1.
                             transcript_case{"80\n3\n", "no80_length3.txt"},
                             // Leading zeros stay in the root digits: 00, 000, 0000.
                             transcript_case{"0\n4\n", "no0_length4.txt"},
                             transcript_case{"1\n2\n", "no1_length2.txt"},
                             // A square that equals the scaled value fits: 2.0, 2.00.
                             transcript_case{"4\n3\n", "no4_length3.txt"},
                             // Pass 0 alone writes no result line.
                             transcript_case{"2\n1\n", "no2_length1.txt"},
                             // No pass at all: only the prompts.
                             transcript_case{"2\n0\n", "prompts_only.txt"},
                             transcript_case{"2\n-1\n", "prompts_only.txt"},
                             transcript_case{"2\n-2147483648\n", "prompts_only.txt"},
                             transcript_case{"2147483647\n0\n", "prompts_only.txt"}));

// no past the 32-bit range, of any number of digits: the same dialogue with its decimal text.
// The transcripts come from make_long_no_golden.py, which computes every line with Python's
// math.isqrt(no * 100**i) apart from the program.
INSTANTIATE_TEST_SUITE_P(
    long_no, transcript,
    testing::Values(transcript_case{"2147483648\n12\n", "no10digits_length12.txt"},
                    // Leading zeros and a '+' read as for a short no.
                    transcript_case{"+0002147483648 12\n", "no10digits_length12.txt"},
                    transcript_case{"4294967296\n6\n", "no10digits_length6.txt"},
                    transcript_case{"31415926536\n12\n", "no11digits_length12.txt"},
                    transcript_case{"99999999999999999999\n12\n", "no20digits_length12.txt"},
                    transcript_case{"152415787526596567801\n8\n", "no21digits_length8.txt"},
                    transcript_case{"16962264406456673292521903408027314321626501591541\n25\n",
                                    "no50digits_length25.txt"},
                    transcript_case{"12345678901234567890123\n30\n", "no23digits_length30.txt"}));

// Whitespace-separated tokens, each an optional sign and decimal digits, as a stream read takes
// them: one line or several, a '+', leading zeros, -0, no end-of-line at the end, and input after
// the two values that is never read.
INSTANTIATE_TEST_SUITE_P(same_values, transcript,
                         testing::Values(transcript_case{"2 12", "no2_length12.txt"},
                                         transcript_case{"+2 +12\n", "no2_length12.txt"},
                                         transcript_case{" \t2\n\n  12\t\n", "no2_length12.txt"},
                                         transcript_case{"0002\n012\n", "no2_length12.txt"},
                                         transcript_case{"2 12 extra words\n", "no2_length12.txt"},
                                         transcript_case{"-0 +4\n", "no0_length4.txt"},
                                         transcript_case{"2 -0\n", "prompts_only.txt"},
                                         // A UTF-8 byte order mark at the very start of the
                                         // input, as editors on Windows save text.
                                         transcript_case{"\xEF\xBB\xBF"
                                                         "2\r\n12\r\n",
                                                         "no2_length12.txt"}));

// Tokens far longer than any buffer: 100 MB of leading zeros still read as the value after them.
TEST(huge_token, of_leading_zeros_reads_as_its_value) {
  const std::string zeros(100'000'000, '0');
  const program_run run = run_program(zeros + "2\n" + zeros + "12\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, golden("no2_length12.txt"));
}

TEST(huge_token, of_digits_is_quoted_cut_short_with_its_length) {
  const program_run run = run_program(std::string(100'000'000, '7') + "x 3\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "sqrt_digits: no must be a whole number of 0 or more; read \"" +
                         std::string(64, '7') + "\" (100000001 bytes, cut short)\n");
}

// With standard input a pipe, the end-of-run wait has no key to wait for: the run ends at once
// with the dialogue alone.
TEST(piped_input, ends_with_the_dialogue_alone) {
  const program_run run = driver_testing::run_program_piped("2\n12\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, golden("no2_length12.txt"));
}

struct bad_input_case {
  std::string input;
  std::string value;  // "no" or "length": the value that could not be read
  std::string shown;  // how the message quotes what was read; "" when the input ended first
};

void PrintTo(const bad_input_case& c, std::ostream* os) {
  *os << '"' << c.input.substr(0, 40) << "\" (" << c.value << ')';
}

std::vector<bad_input_case> bad_inputs() {
  return {
      {"", "no", ""},
      {" \n\t \n", "no", ""},
      {"abc 3\n", "no", "\"abc\""},
      {"2.5 3\n", "no", "\"2.5\""},
      {"12abc 3\n", "no", "\"12abc\""},
      {"2,5 3\n", "no", "\"2,5\""},
      {"0x10 3\n", "no", "\"0x10\""},
      {"1e3 3\n", "no", "\"1e3\""},
      {"+ 3\n", "no", "\"+\""},
      {"- 3\n", "no", "\"-\""},
      {"+-2 3\n", "no", "\"+-2\""},
      // A negative no has no real square root.
      {"-1 3\n", "no", "\"-1\""},
      {"-2147483648 3\n", "no", "\"-2147483648\""},
      {"-2147483649 3\n", "no", "\"-2147483649\""},
      {"-99999999999999999999 3\n", "no", "\"-99999999999999999999\""},
      {"99999999999999999999x 3\n", "no", "\"99999999999999999999x\""},
      // Bytes outside printable ASCII are shown as escapes: a full-width digit two in UTF-8.
      {"\xEF\xBC\x92 3\n", "no", "\"\\xEF\\xBC\\x92\""},
      {"\"2\" 3\n", "no", "\"\\\"2\\\"\""},
      // A long token is cut short in the message.
      {std::string(100, '7').append("x 3\n"), "no",
       std::string("\"").append(64, '7').append("\" (101 bytes, cut short)")},
      // The byte order mark is skipped only at the very start of the input: anywhere else, or
      // cut short, its bytes are ordinary bad bytes.
      {" \xEF\xBB\xBF"
       "2 3\n",
       "no", "\"\\xEF\\xBB\\xBF2\""},
      {"\xEF\xBB"
       "2 3\n",
       "no", "\"\\xEF\\xBB2\""},
      {"\xEF\xBB\xBF", "no", ""},
      {"2 \xEF\xBB\xBF"
       "3\n",
       "length", "\"\\xEF\\xBB\\xBF3\""},
      {"2", "length", ""},
      {"2\n", "length", ""},
      {"2 x\n", "length", "\"x\""},
      {"2 2.5\n", "length", "\"2.5\""},
      {"2 12abc\n", "length", "\"12abc\""},
      {"2 --1\n", "length", "\"--1\""},
      {"2 2147483648\n", "length", "\"2147483648\""},
      {"2 -2147483649\n", "length", "\"-2147483649\""},
  };
}

class bad_input : public testing::TestWithParam<bad_input_case> {};

// Status 1; one line on standard error naming the value and quoting what was read; on standard
// output only the prompts written before the bad read, and no pass.
TEST_P(bad_input, is_reported_and_nothing_else) {
  const bad_input_case& c = GetParam();
  const program_run run = run_program(c.input);
  EXPECT_EQ(run.status, 1);
  const std::string prompts =
      driver_testing::prompt_no + (c.value == "length" ? driver_testing::prompt_length : "");
  EXPECT_EQ(run.out, prompts);
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_EQ(run.err.rfind("sqrt_digits: ", 0), 0u) << run.err;
  if (c.shown.empty()) {
    EXPECT_NE(run.err.find("input ended before " + c.value + " was read"), std::string::npos)
        << run.err;
  } else {
    EXPECT_NE(run.err.find(c.value + " must be a whole number "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("; read " + c.shown + "\n"), std::string::npos) << run.err;
  }
  // no has no upper bound; length is a 32-bit integer.
  const std::string range = c.value == "no" ? "a whole number of 0 or more"
                                            : "a whole number from -2147483648 to 2147483647";
  EXPECT_NE(run.err.find(range), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(table, bad_input, testing::ValuesIn(bad_inputs()));

}  // namespace
