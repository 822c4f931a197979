#pragma once

#include <cstddef>

// OpenSSL's allocation functions as the program sets them: as the C
// library's, except for blocks of `kLargeBlock` bytes or more (scrypt's
// working memory, 256 MiB at the program's own cost), which are mapped by
// themselves and given back to the system in pieces of `kReleasePiece`.
//
// Why: the C library unmaps such a block in one call when it is freed, and
// for as long as the kernel takes to unmap 256 MiB (tens of milliseconds)
// the process's other threads cannot map memory; the GUI thread, painting
// the progress overlay, then stalls for two or three frames at the end of
// every unlock. Given back in pieces (madvise, which other threads' mapping
// does not wait on), the block is unmapped empty, at once.
namespace zw::keystore::scrypt_memory {

inline constexpr std::size_t kLargeBlock = std::size_t{32} << 20;
inline constexpr std::size_t kReleasePiece = std::size_t{8} << 20;

// Sets them as OpenSSL's; false when OpenSSL has already allocated (its
// functions can then no longer change) and its own stay.
bool install();
// Whether OpenSSL allocates through them.
bool installed();

// The functions themselves, as OpenSSL calls them.
void* allocate(std::size_t size, const char* file, int line);
void* reallocate(void* block, std::size_t size, const char* file, int line);
void release(void* block, const char* file, int line);
// Whether `block` is a large block mapped by itself and not yet released.
bool isLargeBlock(const void* block);

}  // namespace zw::keystore::scrypt_memory
