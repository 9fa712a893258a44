// The kernels that have versions for AVX2 and AVX-512 and that the window
// runs too, chosen once from what the processor (and the system, which must
// save those registers) offers; and what the processor offers, for the
// Unicode front ends' table too.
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
ProcessorSets ReadProcessor() {
    ProcessorSets found;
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
                   (ebx & bit_AVX512VL) && (ecx & bit_AVX512VBMI) && (ecx & bit_AVX512VBMI2);
    return found;
}
#endif

RunnableSets<RunTimeKernels> FindRunnable() {
    RunnableSets<RunTimeKernels> found;
    found.Add({"scalar", scalar::PercentDecode, scalar::CopyPlainRun});
#if VARNOKE_SSE2_KERNELS
    found.Add({"sse2", sse2::PercentDecode, scalar::CopyPlainRun});
#endif
#if VARNOKE_RUN_TIME_KERNELS
    const ProcessorSets& processor = SetsOfThisProcessor();
    if (processor.avx2)
        found.Add({"avx2", avx2::PercentDecode, avx2::CopyPlainRun});
    if (processor.avx512)
        found.Add({"avx512", avx512::PercentDecode, avx2::CopyPlainRun});
#endif
    return found;
}

const RunnableSets<RunTimeKernels>& RunnableHere() {
    static const RunnableSets<RunTimeKernels> runnable = FindRunnable();
    return runnable;
}

}  // namespace

const ProcessorSets& SetsOfThisProcessor() {
#if VARNOKE_RUN_TIME_KERNELS
    static const ProcessorSets sets = ReadProcessor();
#else
    static const ProcessorSets sets;
#endif
    return sets;
}

size_t RunnableKernelSets(const RunTimeKernels** sets) {
    *sets = RunnableHere().sets;
    return RunnableHere().count;
}

const RunTimeKernels& ChosenAtStart() {
    return RunnableHere().Widest();
}

}  // namespace kernels
