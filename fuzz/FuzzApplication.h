#pragma once

#include <QString>

namespace dravo {

// The Qt application the program's code expects, made once, headless.
void startFuzzApplication(int *argc, char ***argv);

// Aborts with the problem an input showed, so the fuzzer keeps that input.
void abortOnProblem(const QString &problem);

} // namespace dravo
