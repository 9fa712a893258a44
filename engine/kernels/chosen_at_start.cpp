// The kernels that have versions for AVX2 and AVX-512, chosen once from what
// the processor (and the system, which must save those registers) offers.
#include "kernels/kernels.h"

#if VARNOKE_RUN_TIME_KERNELS
#include <cpuid.h>
#endif

namespace kernels {

namespace {

#if VARNOKE_RUN_TIME_KERNELS
// What the processor has and the system saves, from cpuid and the register
// state the system enables (XCR0), read here rather than by the compiler's
// run-time library, whose tables of every processor would double the
// window's share of this.
struct Processor {
    bool avx2 = false;    // with BMI2
    bool avx512 = false;  // F, BW and VBMI2, with BMI2
};

Processor ReadProcessor() {
    Processor found;
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_OSXSAVE) || !(ecx & bit_AVX))
        return found;
    unsigned stateLow, stateHigh;
    __asm__("xgetbv" : "=a"(stateLow), "=d"(stateHigh) : "c"(0));
    const bool vectorState = (stateLow & 0x06) == 0x06;  // XMM and YMM
    const bool maskState = (stateLow & 0xE0) == 0xE0;    // opmask and all of ZMM
    if (!vectorState || !__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx))
        return found;
    const bool bmi2 = ebx & bit_BMI2;
    found.avx2 = bmi2 && (ebx & bit_AVX2);
    found.avx512 = found.avx2 && maskState && (ebx & bit_AVX512F) && (ebx & bit_AVX512BW) &&
                   (ecx & bit_AVX512VBMI2);
    return found;
}
#endif

struct Runnable {
    RunTimeKernels sets[4];
    size_t count = 0;
};

Runnable FindRunnable() {
    Runnable found;
    found.sets[found.count++] = RunTimeKernels{"scalar",
                                               scalar::PercentDecode,
                                               scalar::StandardPercentDecode,
                                               scalar::WellFormedUtf8Length,
                                               scalar::CopyPlainRun,
                                               scalar::CopyTsvPlainRun};
#if VARNOKE_SSE2_KERNELS
    found.sets[found.count++] = RunTimeKernels{"sse2",
                                               sse2::PercentDecode,
                                               sse2::StandardPercentDecode,
                                               sse2::WellFormedUtf8Length,
                                               scalar::CopyPlainRun,
                                               scalar::CopyTsvPlainRun};
#endif
#if VARNOKE_RUN_TIME_KERNELS
    const Processor processor = ReadProcessor();
    if (processor.avx2)
        found.sets[found.count++] = RunTimeKernels{"avx2",
                                                   avx2::PercentDecode,
                                                   avx2::StandardPercentDecode,
                                                   sse2::WellFormedUtf8Length,
                                                   avx2::CopyPlainRun,
                                                   avx2::CopyTsvPlainRun};
    if (processor.avx512)
        found.sets[found.count++] = RunTimeKernels{"avx512",
                                                   avx512::PercentDecode,
                                                   avx512::StandardPercentDecode,
                                                   avx512::WellFormedUtf8Length,
                                                   avx2::CopyPlainRun,
                                                   avx2::CopyTsvPlainRun};
#endif
    return found;
}

const Runnable& RunnableHere() {
    static const Runnable runnable = FindRunnable();
    return runnable;
}

}  // namespace

size_t RunnableKernelSets(const RunTimeKernels** sets) {
    *sets = RunnableHere().sets;
    return RunnableHere().count;
}

const RunTimeKernels& ChosenAtStart() {
    const Runnable& runnable = RunnableHere();
    return runnable.sets[runnable.count - 1];
}

}  // namespace kernels
