#pragma once
// Hands memory that the program has freed back to the system. The C
// library keeps freed blocks for reuse; after a view drops a million lines
// that would leave hundreds of megabytes resident for nothing. Platforms
// whose allocator returns memory by itself do nothing here.
void ReleaseFreedMemory();
