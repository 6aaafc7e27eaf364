// Whole-file writes off the window thread, for the subject that is written
// through on every keystroke (1 MB takes Wine 0.1 to 0.2 s to write).
//
// One slot per program: a newer text replaces one that waits, so a fast
// typist never queues writes. Each write replaces the file in one step
// (platform::WriteWholeFile), so a kill at any moment leaves the text of some
// keystroke, never a torn file. FlushPendingWrites waits until the last text
// given is on disk; the exit and every reader of the file call it first.
#pragma once

#include <string>

namespace workbench {

void WriteFileSoon(const std::string& path, std::string bytes);
// Returns false when the last write failed.
bool FlushPendingWrites();
// Flushes and ends the writer's thread (at exit).
void StopFileWriter();

}  // namespace workbench
