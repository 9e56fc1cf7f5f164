// For the few loops of a pass that run over every observation: the function
// is built twice, for AVX2 and for any x86-64, and the loader picks the one
// the processor runs (the same operations, so the same results, bit for
// bit). Elsewhere it is built once.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(__SANITIZE_ADDRESS__)
#define SYMDIAG_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define SYMDIAG_VECTOR_CLONES
#endif
