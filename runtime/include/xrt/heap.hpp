// The heap policy of a program that owns its process (vx, xeval; never a
// host that embeds the engine: its heap is the host's).
#pragma once

namespace xrt {

// One malloc arena; blocks up to 32 MB taken from the heap and kept there
// when freed, so that an array or string that grows, or a sort's scratch
// space, reuses memory instead of mapping and faulting in fresh pages each
// time; 256 MB of heap reserved at once, all but its first 4 MB marked
// for huge pages, so that large arrays fault in 2 MB at a time. Call first thing in
// main, before any thread starts.
void useProgramHeap();

}  // namespace xrt
