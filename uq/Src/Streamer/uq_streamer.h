// The uq stream player: a thread that copies the chunks of the open stream file into the
// mixer's ring-buffer stream 0, chunk after chunk as the intensity and triggers choose them.
#pragma once

#include <atomic>
#include <cstdint>

#include "uq/Src/Streamer/uq_stream_file.h"

// Status bits of the stream player.
constexpr int32_t kUqStreamerInitialised = 0x1;
constexpr int32_t kUqStreamerOpen = 0x2;           // a stream file is open
constexpr int32_t kUqStreamerPlayRequested = 0x4;
constexpr int32_t kUqStreamerThreadRuns = 0x10;
constexpr int32_t kUqStreamerMixerPlays = 0x20;    // the mixer stream plays
constexpr int32_t kUqStreamerStatusBit6 = 0x40;    // cleared with the stream, never set here
constexpr int32_t kUqStreamerHasAudio = 0x80;      // the open stream has audio chunks
constexpr int32_t kUqStreamerStarted = 0x100;      // set at initialisation
constexpr int32_t kUqStreamerEndRequested = 0x200; // the thread is to end
constexpr int32_t kUqStreamerEndReached = 0x800;   // the music's end mark has been queued

// The status bits, read by the game and the thread without a lock.
extern std::atomic<int32_t> dwUqStreamerStatus;

// Starts the mixer layer and the thread: 0, or -1 (also when already started).
int uq_streamer_init();
// Closes the open stream file, ends and joins the thread and shuts the mixer layer down.
void uq_streamer_destroy();
void uq_streamer_configure(int32_t option, intptr_t value);
// Opens the stream file at path (closing an open one first) at its chunk 0: 0, or -1 with one
// line on standard error saying why.
int uq_streamer_open_stream_file(const char* path);
void uq_streamer_close_stream_file();
void uq_streamer_audio_play();
// Ends the play request and rewinds to chunk 0.
void uq_streamer_audio_stop();
void uq_streamer_set_intensity(int32_t value);
// The pending trigger: none for -1, 0 for other negative values, else at most 64.
void uq_streamer_set_trigger(int32_t tag);
// Jumps to the tag's trigger now, dropping the queued audio.
void uq_streamer_force_trigger(int32_t tag);
void uq_streamer_set_volume(uint16_t volume);
// Reads bytes of the open stream's embedded file from offset into buffer: the bytes read, -1
// without such a file.
int64_t uq_streamer_read_embedded_file(uint32_t file, uint64_t offset, void* buffer, uint32_t bytes);

// The thread's fill: queues whole chunks of the file into the mixer stream, from the cursor's
// chunk on, while the next one fits into the free part of the ring (also after the end mark);
// true when the music's end mark was queued (or nothing of it can be played).
bool uq_stream_fill(UqFile* file, const UqStreamTables& tables, UqStreamCursor* cursor,
                    int32_t stream, uint32_t ringBytes, uint8_t intensity,
                    std::atomic<uint8_t>* pendingTag);
// The end of the music on the mixer stream: silences the ring's free part, then waits with
// sleep (milliseconds) for the time of what is queued and on until the mixer has taken all of
// it, at most a second more.
void uq_stream_play_out(int32_t stream, uint32_t ringBytes, uint32_t bytesPerSecond,
                        void (*sleep)(uint32_t milliseconds));

// The music's place and settings, as the thread sees them.
int32_t uq_streamer_current_chunk();
uint8_t uq_streamer_intensity();
uint8_t uq_streamer_pending_trigger();
