/*
 * Keeps a reference to the engine it is given, which must outlive it.
 */
#pragma once

namespace zelvora {

class AnalysisEngine;

class SpotAnalysis {
public:
    explicit SpotAnalysis(AnalysisEngine& engine) : engine_(engine) {}

private:
    AnalysisEngine& engine_;
};

}  // namespace zelvora
