#pragma once
// How the process's allocator treats memory that datasets give back.
//
// A dataset of 100,000 rows holds about a million small values. By default the C library hands
// freed memory back to the system as soon as a large dataset closes, so the next open touches
// brand-new pages, and on virtual machines a first touch of a page can cost more than reading the
// row from the database. Keeping freed memory for reuse makes reopening as cheap as reading.
namespace plat {

// Keeps up to 256 MB of freed memory in the process for reuse and serves blocks of up to 32 MB
// from the reused heap. Idempotent; ClientDataSet calls it on its first open.
void KeepFreedMemoryForReuse();

}  // namespace plat
