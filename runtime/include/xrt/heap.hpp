// The heap policy of a program that owns its process (vx, xeval; never a
// host that embeds the engine: its heap is the host's).
#pragma once

namespace xrt {

// One malloc arena; blocks up to 32 MB taken from the heap and kept there
// when freed, so that an array or string that grows, or a sort's scratch
// space, reuses memory instead of mapping and faulting in fresh pages each
// time. (Huge pages were measured too: they stall for tenths of a second
// on a loaded machine.) Call first thing in main, before any thread starts.
void useProgramHeap();

}  // namespace xrt
