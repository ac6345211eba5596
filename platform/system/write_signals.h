#pragma once
// Writes that fail end no program: every program that writes files takes
// these signals as failed writes, at the start of its main, so that the
// failure is reported in its words and the old file is kept.

namespace tervok {

// A write past the limit of `ulimit -f` (SIGXFSZ) and a write into a pipe
// whose reader has gone (SIGPIPE) then fail as any other write does:
// "File too large", "Broken pipe".
void letFailedWritesFail();

} // namespace tervok
