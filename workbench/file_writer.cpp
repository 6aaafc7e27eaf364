/*
 * Hands whole-file writes to one background thread through a single Writer slot shared under a
 * mutex and condition variable. WriteFileSoon fills the slot and starts the thread on first use;
 * WriteLoop takes the slot's path and bytes, writes with the lock released, then records the
 * outcome and wakes waiters. FlushPendingWrites blocks until the slot is empty and no write runs,
 * and StopFileWriter flushes, sets quit and joins.
 */
#include "workbench/file_writer.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/platform.h"

namespace workbench {

namespace {

struct Writer {
  std::mutex lock;
  std::condition_variable changed;
  std::string path, bytes;
  bool waiting = false, writing = false, quit = false, failed = false;
  std::thread thread;
};

// Never destroyed: a thread still waiting at exit must find it.
Writer& TheWriter() {
  static Writer* writer = new Writer;
  return *writer;
}

void WriteLoop() {
  Writer& w = TheWriter();
  std::unique_lock<std::mutex> hold(w.lock);
  for (;;) {
    w.changed.wait(hold, [&w] { return w.waiting || w.quit; });
    // With quit set but a text still waiting, the loop writes it first, so quitting never drops
    // the last text given.
    if (!w.waiting) return;
    std::string path = std::move(w.path), bytes = std::move(w.bytes);
    w.waiting = false;
    w.writing = true;
    hold.unlock();
    const bool written = platform::WriteWholeFile(path, bytes);
    hold.lock();
    w.writing = false;
    w.failed = !written;
    w.changed.notify_all();
  }
}

}  // namespace

void WriteFileSoon(const std::string& path, std::string bytes) {
  Writer& w = TheWriter();
  std::lock_guard<std::mutex> hold(w.lock);
  // A different file must not replace this one's text: write that one first.
  if (w.waiting && w.path != path) w.failed = !platform::WriteWholeFile(w.path, w.bytes);
  w.path = path;
  w.bytes = std::move(bytes);
  w.waiting = true;
  // Clearing quit and starting a thread when none is joinable lets a write given after
  // StopFileWriter's join still be taken.
  w.quit = false;
  if (!w.thread.joinable()) w.thread = std::thread(WriteLoop);
  w.changed.notify_all();
}

bool FlushPendingWrites() {
  Writer& w = TheWriter();
  std::unique_lock<std::mutex> hold(w.lock);
  w.changed.wait(hold, [&w] { return !w.waiting && !w.writing; });
  return !w.failed;
}

void StopFileWriter() {
  Writer& w = TheWriter();
  FlushPendingWrites();
  {
    std::lock_guard<std::mutex> hold(w.lock);
    w.quit = true;
    w.changed.notify_all();
  }
  if (w.thread.joinable()) w.thread.join();
}

}  // namespace workbench
