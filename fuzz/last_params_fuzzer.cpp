/*
 * Hands each libFuzzer input to lastParamsInput and aborts on a non-empty answer, once the
 * headless Qt application has been started.
 */
#include "fuzz/FuzzApplication.h"
#include "fuzz/FuzzInputs.h"

#include <cstddef>
#include <cstdint>

using namespace dravo;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const QByteArrayView data(bytes, qsizetype(size));
    abortOnProblem(lastParamsInput(data));
    return 0;
}
