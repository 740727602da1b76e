// The platform's console: one key read with echo, and the wait at the end of a run.
#pragma once

namespace console {

// Blocks until one key is pressed, without waiting for a whole line, and echoes it. Returns the
// key, or -1 at once when standard input is not a console (there is no key to read).
int getche();

// Waits for a key press at the end of a run so that a console window stays readable. On Windows
// this is the command interpreter's "pause", whatever standard input is. Elsewhere it writes a
// one-line request and waits for one key when standard input is a terminal, and otherwise returns
// at once, writing nothing, so that pipes and scripts see the dialogue alone.
void pause();

}  // namespace console
