// Fuzz target of the section reader: the input is written as a packet file (under a plain name
// or the names the data patches watch) and every way of reading its first sections is tried;
// whatever happens, no block or handle may be left behind.
#include <cstdlib>
#include <initializer_list>

#include "fuzz/fuzz_files.h"
#include "game/runtime/data_file.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/memory_stack.h"
#include "game/runtime/packet_file.h"
#include "game/runtime/packet_load.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv_fixtures::EnterFuzzFolder("zv-packet-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kNames[] = {"PACKET.DAT", "CAMP.000", "BRIEFING.001"};
  const char* name = kNames[size > 0 ? data[size - 1] % 3 : 0];
  zv_fixtures::WriteFuzzInput(name, data, size);

  const int32_t handles = nPacketHandleTotal;
  const int32_t bytes = nGuardedAllocationBytes;
  for (int32_t index : {0, 1, 2, 24, -1}) {
    GetPacketSize(name, index);
    ReleasePacketHandle(PacketLoad(name, index, nullptr, 0));
    ReleasePacketHandle(PacketLoad(name, index, nullptr, kLoadFlagTagged));
    void* block = AllocateTaggedMemory(300, kLoadFlagTagged);
    PacketLoad(name, index, block, 0);
    ReleasePacketHandle(block);

    PacketSectionReader reader;
    if (OpenPacketSection(name, index, &reader)) {
      uint8_t chunk[777];
      while (reader.dwReadPosition < reader.dwSectionSize &&
             ReadPacketSectionData(&reader, chunk, sizeof chunk)) {
      }
      CloseDataFileByHandle(&reader);
    }
  }
  if (nPacketHandleTotal != handles || nGuardedAllocationBytes != bytes) std::abort();
  return 0;
}
