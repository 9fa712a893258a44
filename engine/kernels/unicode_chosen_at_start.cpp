// The kernels that only the front ends with Unicode text run (the command
// line, the page), chosen once as ChosenAtStart chooses the others: a file of
// their own, so that the window, which calls none of them, links none.
#include "kernels/kernels.h"

namespace kernels {

namespace {

RunnableSets<UnicodeKernels> FindRunnable() {
    RunnableSets<UnicodeKernels> found;
    found.Add({"scalar", scalar::StandardPercentDecode, scalar::WellFormedUtf8Length,
               scalar::CopyTsvPlainRun, scalar::DecodeDoubleByteRun, scalar::FindLineFeeds,
               scalar::EscapeCp932Run});
#if VARNOKE_SSE2_KERNELS
    found.Add({"sse2", sse2::StandardPercentDecode, sse2::WellFormedUtf8Length,
               scalar::CopyTsvPlainRun, scalar::DecodeDoubleByteRun, scalar::FindLineFeeds,
               scalar::EscapeCp932Run});
#endif
#if VARNOKE_RUN_TIME_KERNELS
    const ProcessorSets& processor = SetsOfThisProcessor();
    if (processor.avx2)
        found.Add({"avx2", avx2::StandardPercentDecode, avx2::WellFormedUtf8Length,
                   avx2::CopyTsvPlainRun, avx2::DecodeDoubleByteRun, avx2::FindLineFeeds,
                   avx2::EscapeCp932Run});
    if (processor.avx512)
        found.Add({"avx512", avx512::StandardPercentDecode, avx512::WellFormedUtf8Length,
                   avx2::CopyTsvPlainRun, avx512::DecodeDoubleByteRun, avx512::FindLineFeeds,
                   avx512::EscapeCp932Run});
#endif
    return found;
}

const RunnableSets<UnicodeKernels>& RunnableHere() {
    static const RunnableSets<UnicodeKernels> runnable = FindRunnable();
    return runnable;
}

}  // namespace

size_t RunnableKernelSets(const UnicodeKernels** sets) {
    *sets = RunnableHere().sets;
    return RunnableHere().count;
}

const UnicodeKernels& UnicodeChosenAtStart() {
    return RunnableHere().Widest();
}

}  // namespace kernels
