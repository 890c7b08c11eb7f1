// The library's own pool of worker threads, for the batch routines. Not
// installed; callers use the batch routines of the model headers.
#pragma once

#include <cstddef>
#include <functional>

namespace steam::detail {

// States per piece of the pool in the batch routines: enough that taking
// one costs nothing beside it, few enough that the threads end together.
inline constexpr std::size_t batchpiece = 512;

// The number of threads a batch uses when asked for 0: every hardware
// thread this process may run on (at least 1).
unsigned hardwarethreads();

// Runs body(begin, end) over [0, n) in pieces of at most chunk, on up to
// threads threads (0 for hardwarethreads()), the caller's among them, and
// returns when every piece is done. The pool's workers start at the first
// call that needs them and stay for the life of the program. One call runs
// on the pool at a time: a call made while another holds it (from another
// thread) runs on its caller's thread alone, with the same results.
void parallelfor(std::size_t n, std::size_t chunk, unsigned threads,
                 const std::function<void(std::size_t, std::size_t)> &body);

}  // namespace steam::detail
