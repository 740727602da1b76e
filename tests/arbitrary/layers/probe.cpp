// Compiled once per probe with PROBE_HEADER naming one header: the probe compiles exactly when the
// target it imitates may include that header.
#include PROBE_HEADER

int main() {
  return 0;
}
