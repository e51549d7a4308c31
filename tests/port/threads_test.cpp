// Critical sections, events and threads: reset kinds, time-outs, joins and mutual exclusion.
#include <SDL.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <string>

#include "port/threads.h"

namespace {

// Exercises events, threads and critical sections through their handle functions and checks the
// exact result of each call. Events are tested alone and then across two threads; threads hand
// their results back through a struct on the test's stack. Such a struct may be read or go out of
// scope only after the thread has been joined, which both waiting on a thread handle and closing
// it do. The last test lets two threads compete for one section and looks for overlaps and lost
// increments.
const SdlHandle kAllOnesHandle = reinterpret_cast<SdlHandle>(static_cast<intptr_t>(-1));

TEST(Win32Events, AutoResetClearsOnWaitManualResetStaysSignalled) {
  struct Case {
    const char* name;
    int manualReset;
    uint32_t secondWait;
  };
  const Case cases[] = {
      {"auto-reset", 0, kSdlWaitTimeout},
      {"manual-reset", 1, kSdlWaitObject0},
  };
  // The event starts signalled, so the first wait succeeds for both kinds. That wait uses up the
  // signal of the auto-reset event, and the second one times out.
  for (const Case& c : cases) {
    SdlHandle event = SdlCreateEventA(nullptr, c.manualReset, 1, "ignored");
    ASSERT_NE(event, nullptr) << c.name;
    EXPECT_EQ(SdlWaitForSingleObject(event, 0), kSdlWaitObject0) << c.name;
    EXPECT_EQ(SdlWaitForSingleObject(event, 0), c.secondWait) << c.name;
    EXPECT_EQ(SdlSetEvent(event), 1) << c.name;
    // The reset must take back the signal just set, for the manual kind too, so the next wait
    // times out.
    EXPECT_EQ(SdlResetEvent(event), 1) << c.name;
    EXPECT_EQ(SdlWaitForSingleObject(event, 0), kSdlWaitTimeout) << c.name;
    EXPECT_EQ(SdlCloseHandle(event), 1) << c.name;
  }
}

TEST(Win32Events, UnsignalledWaitTimesOut) {
  SdlHandle event = SdlCreateEventA(nullptr, 0, 0, nullptr);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(SdlWaitForSingleObject(event, 0), kSdlWaitTimeout);
  EXPECT_EQ(SdlWaitForSingleObject(event, 5), kSdlWaitTimeout);
  SdlCloseHandle(event);
}

// Borrows the event passed as its argument; the test that started the thread closes it.
uint32_t SignalEvent(void* argument) {
  SdlSetEvent(static_cast<SdlHandle>(argument));
  return 0;
}

TEST(Win32Events, SetFromAnotherThreadWakesAnEndlessWait) {
  SdlHandle event = SdlCreateEventA(nullptr, 0, 0, nullptr);
  ASSERT_NE(event, nullptr);
  SdlHandle thread = SdlCreateThread(nullptr, 0, SignalEvent, event, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // It does not matter which thread is first: if the signal comes before the wait, the event stays
  // signalled until this wait takes it.
  EXPECT_EQ(SdlWaitForSingleObject(event, kSdlInfinite), kSdlWaitObject0);
  // Closing the thread joins it, so SignalEvent has finished with the event before the event is
  // closed.
  EXPECT_EQ(SdlCloseHandle(thread), 1);
  SdlCloseHandle(event);
}

TEST(Win32Handles, InvalidHandlesAreRefused) {
  for (SdlHandle handle : {static_cast<SdlHandle>(nullptr), kAllOnesHandle}) {
    EXPECT_EQ(SdlSetEvent(handle), 0);
    EXPECT_EQ(SdlResetEvent(handle), 0);
    EXPECT_EQ(SdlWaitForSingleObject(handle, 0), kSdlWaitTimeout);
    // An endless wait on a handle that can never be signalled has to return at once, or the caller
    // would hang.
    EXPECT_EQ(SdlWaitForSingleObject(handle, kSdlInfinite), kSdlWaitTimeout);
    EXPECT_EQ(SdlCloseHandle(handle), 0);
    uint32_t code = 1;
    EXPECT_EQ(SdlGetExitCodeThread(handle, &code), 0);
  }
}

struct Work {
  std::atomic<int> ran{0};
  int written = 0;  // plain: the join must make it visible
  std::string threadName;
  SDL_threadID sdlId = 0;
};

uint32_t DoWork(void* argument) {
  Work* work = static_cast<Work*>(argument);
  work->written = 1234;
  // Linux thread names take up to 15 characters and a terminator, and pthread_getname_np fails if
  // the buffer is smaller than that.
  char name[16] = "";
  pthread_getname_np(pthread_self(), name, sizeof name);
  work->threadName = name;
  work->sdlId = SDL_ThreadID();
  ++work->ran;
  return 0xC0DE;
}

TEST(Win32Threads, WaitJoinsAndTheResultIsDelivered) {
  Work work;
  uint32_t threadId = 0;
  SdlHandle thread = SdlCreateThread(nullptr, 0, DoWork, &work, 0, &threadId);
  ASSERT_NE(thread, nullptr);
  // A thread handle is valid but is not an event, so setting and resetting it are refused.
  EXPECT_EQ(SdlSetEvent(thread), 0);
  EXPECT_EQ(SdlResetEvent(thread), 0);
  // The time-out does not apply to a thread: the wait is a join.
  EXPECT_EQ(SdlWaitForSingleObject(thread, 0), kSdlWaitObject0);
  EXPECT_EQ(work.written, 1234);
  EXPECT_EQ(work.threadName, "zv1");
  // The id handed out at creation is 32 bits wide, so SDL's wider id is cut to the same width
  // before the two are compared.
  EXPECT_EQ(threadId, static_cast<uint32_t>(work.sdlId));
  uint32_t code = 0;
  EXPECT_EQ(SdlGetExitCodeThread(thread, &code), 1);
  EXPECT_EQ(code, 0xC0DEu);
  // The thread is already joined. A second wait must answer from the stored state, because joining
  // a pthread twice is undefined.
  EXPECT_EQ(SdlWaitForSingleObject(thread, 0), kSdlWaitObject0);
  EXPECT_EQ(SdlCloseHandle(thread), 1);
  EXPECT_EQ(work.ran.load(), 1);
}

// The thread writes into a local Work, so closing without a join would let it write to a stack
// frame that may be gone.
TEST(Win32Threads, CloseJoinsAThreadNotWaitedFor) {
  Work work;
  SdlHandle thread = SdlCreateThread(nullptr, 0, DoWork, &work, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(SdlCloseHandle(thread), 1);
  EXPECT_EQ(work.ran.load(), 1);
  EXPECT_EQ(work.written, 1234);
}

TEST(Win32Threads, FixedAnswers) {
  EXPECT_EQ(SdlGetCurrentThread(), 0);
  EXPECT_EQ(SdlCreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}

// The owner has to leave as often as it entered. Deleting takes the address of the cell so that it
// can set it to null, which makes a second delete harmless.
TEST(Win32CriticalSections, OwnerMayEnterAgainAndDeleteClearsTheCell) {
  SdlCriticalSection section = nullptr;
  SdlInitializeCriticalSection(&section);
  ASSERT_NE(section, nullptr);
  SdlEnterCriticalSection(&section);
  SdlEnterCriticalSection(&section);
  SdlLeaveCriticalSection(&section);
  SdlLeaveCriticalSection(&section);
  SdlDeleteCriticalSection(&section);
  EXPECT_EQ(section, nullptr);
  SdlDeleteCriticalSection(&section);  // an empty cell is left alone
  EXPECT_EQ(section, nullptr);
}

// The section guards the plain counter. The two atomics can be read correctly even if the lock
// fails, so they can record that failure.
struct Shared {
  SdlCriticalSection section = nullptr;
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  int counter = 0;
};

constexpr int kRounds = 20000;

uint32_t IncrementUnderLock(void* argument) {
  Shared* shared = static_cast<Shared*>(argument);
  for (int i = 0; i < kRounds; ++i) {
    SdlEnterCriticalSection(&shared->section);
    SdlEnterCriticalSection(&shared->section);  // re-entry inside the held section
    // exchange returns the previous value, so anything but 0 means the other thread is inside at
    // the same time.
    if (shared->inside.exchange(1) != 0) ++shared->overlaps;
    ++shared->counter;
    // Cleared while the section is still held; done later, it could be taken for an overlap by the
    // next owner or wipe out that owner's mark.
    shared->inside = 0;
    SdlLeaveCriticalSection(&shared->section);
    // The first leave only undoes the re-entry; this one lets the other thread in.
    SdlLeaveCriticalSection(&shared->section);
  }
  return 0;
}

TEST(Win32CriticalSections, TwoThreadsNeverHoldTheSectionTogether) {
  Shared shared;
  SdlInitializeCriticalSection(&shared.section);
  ASSERT_NE(shared.section, nullptr);
  SdlHandle first = SdlCreateThread(nullptr, 0, IncrementUnderLock, &shared, 0, nullptr);
  SdlHandle second = SdlCreateThread(nullptr, 0, IncrementUnderLock, &shared, 0, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(SdlWaitForSingleObject(first, kSdlInfinite), kSdlWaitObject0);
  EXPECT_EQ(SdlWaitForSingleObject(second, kSdlInfinite), kSdlWaitObject0);
  SdlCloseHandle(first);
  SdlCloseHandle(second);
  EXPECT_EQ(shared.overlaps.load(), 0);
  // Both threads have been joined, so the plain counter can be read without the lock. An increment
  // lost to a race would leave it below 40,000.
  EXPECT_EQ(shared.counter, 2 * kRounds);
  // Deleted only after both threads have ended, since either of them could still be using it
  // before that.
  SdlDeleteCriticalSection(&shared.section);
}

}  // namespace
