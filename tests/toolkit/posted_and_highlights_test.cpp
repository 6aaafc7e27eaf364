// Events posted from other threads, highlights of the rich-text box and Esc,
// as the workbench's match run relies on them.
#include <thread>
#include <vector>

#include "headless_fixture.h"
#include "platform/platform.h"

namespace toolkit::headless::testing {
namespace {

using PostedTest = HeadlessTest;

TEST_F(PostedTest, EventsPostedFromOtherThreadsWaitForTheWindowThreadAndComeInOrder) {
  std::vector<intptr_t> seen;
  // a * 1000 + b packs both arguments into one value, so order and payload are checked together;
  // other events and controls are ignored.
  handlerHook = [&](SkinHandle c, int event, intptr_t a, intptr_t b) {
    if (event == SKIN_EVENT_POSTED && c == subject) seen.push_back(a * 1000 + b);
  };
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) kit.SkinKit_PostEvent(subject, SKIN_EVENT_POSTED, i, 7);
  });
  // After join, all 50 posts have been made, yet none has reached the handler.
  worker.join();
  EXPECT_TRUE(seen.empty()) << "raised before the window thread processed messages";
  EXPECT_EQ(PostedEventsWaiting(), 50);
  // With events waiting, a wait of 0 returns true at once.
  EXPECT_TRUE(WaitForPostedEvent(0));

  // Processing messages on this thread raises all 50 in the order posted and empties the queue.
  platform::ProcessPendingMessages();
  ASSERT_EQ(seen.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(seen[i], i * 1000 + 7) << i;
  EXPECT_EQ(PostedEventsWaiting(), 0);
  EXPECT_EQ(DeliverPostedEvents(), 0);
}

TEST_F(PostedTest, AnEventPostedWhileDeliveringIsDeliveredInTheSameRound) {
  int posted = 0;
  handlerHook = [&](SkinHandle c, int event, intptr_t a, intptr_t) {
    if (event != SKIN_EVENT_POSTED) return;
    ++posted;
    // Each delivery posts the next one until a reaches 3, so one round delivers events 0 to 3:
    // four in all.
    if (a < 3) kit.SkinKit_PostEvent(c, SKIN_EVENT_POSTED, a + 1, 0);
  };
  kit.SkinKit_PostEvent(button, SKIN_EVENT_POSTED, 0, 0);
  EXPECT_EQ(DeliverPostedEvents(), 4);
  EXPECT_EQ(posted, 4);
}

TEST_F(PostedTest, WaitingEndsWhenAnotherThreadPosts) {
  std::thread worker([&] {
    // The sleep makes the post land while the main thread is already waiting; the 10-second limit
    // only bounds a failing run.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kit.SkinKit_PostEvent(subject, SKIN_EVENT_POSTED, 1, 2);
  });
  EXPECT_TRUE(WaitForPostedEvent(10000));
  worker.join();
  EXPECT_EQ(DeliverPostedEvents(), 1);
  // Once the event is delivered nothing is waiting, so a 1 ms wait returns false.
  EXPECT_FALSE(WaitForPostedEvent(1));
}

TEST_F(PostedTest, EventsPostedToAClosedWindowAreDropped) {
  kit.SkinKit_PostEvent(subject, SKIN_EVENT_POSTED, 1, 0);
  // The event is still waiting when its window is destroyed; delivering afterwards raises nothing.
  kit.Control_Destroy(window);
  ClearEvents();
  EXPECT_EQ(DeliverPostedEvents(), 0);
  EXPECT_EQ(CountEvents(subject, SKIN_EVENT_POSTED), 0);
}

using HighlightTest = HeadlessTest;

std::string Record(uint32_t back) {
  // A 116-byte record whose first byte holds its size; bytes 96 to 99 hold back, low byte first.
  std::string record(116, '\0');
  record[0] = 116;
  record[7] = 0x04;  // the background bit of dwMask
  for (int i = 0; i < 4; ++i) record[96 + i] = static_cast<char>(back >> (8 * i));
  return record;
}

TEST_F(HighlightTest, StretchesAlternateAndReplaceEveryEarlierFormatWithoutTouchingTextOrSelection) {
  SetText(subject, "ab\r\ncdef");  // a0 b1 break2 c3 d4 e5 f6
  std::string odd = Record(0x11), even = Record(0x22);
  kit.RichEdit_SetCaret(subject, 4);
  kit.RichEdit_SetSelectionLength(subject, 2);
  kit.RichEdit_SetSelectionFormat(subject, odd.data());  // an older format on d, e
  SelectText(subject, 1, 3);
  ClearEvents();

  // Stretches [0,1), [2,4) and [5,14), the last cut to end at 7 by the text's end; they alternate
  // odd, even, odd.
  const int starts[] = {0, 2, 5};
  const int lengths[] = {1, 2, 9};
  kit.RichEdit_SetHighlights(subject, starts, lengths, 3, odd.data(), even.data());

  EXPECT_EQ(GetText(subject), "ab\r\ncdef");
  EXPECT_EQ(Caret(subject), 1);
  EXPECT_EQ(SelectionLength(subject), 3);
  EXPECT_TRUE(Events().empty());
  // Position 4 reads -1: the older format on d was removed, not left where no stretch lies.
  const int64_t expected[] = {0x11, -1, 0x22, 0x22, -1, 0x11, 0x11};
  for (int p = 0; p < 7; ++p) EXPECT_EQ(BackColourAt(subject, p), expected[p]) << p;
  ASSERT_EQ(State(subject).highlights.size(), 3u);
  EXPECT_FALSE(State(subject).highlights[1].odd);

  kit.RichEdit_SetHighlights(subject, nullptr, nullptr, 0, odd.data(), even.data());
  for (int p = 0; p < 7; ++p) EXPECT_EQ(BackColourAt(subject, p), -1) << p;
  EXPECT_TRUE(State(subject).highlights.empty());
  // The clearing call is counted too.
  EXPECT_EQ(State(subject).highlightCalls, 2);
}

TEST_F(HighlightTest, EscapeReachesTheFocusedBoxAsAnEvent) {
  EXPECT_TRUE(PressEscape(pattern));
  EXPECT_EQ(CountEvents(pattern, SKIN_EVENT_ESCAPE), 1);
  EXPECT_EQ(Focused(), pattern);
  GiveFocus(subject);
  platform::SendKey(0x1B, false);
  platform::SendKey(0x1B, true);
  // Key down and key up through the platform raise one escape event, not two.
  EXPECT_EQ(CountEvents(subject, SKIN_EVENT_ESCAPE), 1);
  EXPECT_FALSE(PressEscape(button));
}

}  // namespace
}  // namespace toolkit::headless::testing
