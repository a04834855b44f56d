/*
 * Binds to the analysis engine it is given and keeps that reference.
 */
#pragma once

namespace zelvora {

class AnalysisEngine;

class Tracing {
public:
    explicit Tracing(AnalysisEngine& engine) : engine_(engine) {}

private:
    AnalysisEngine& engine_;
};

}  // namespace zelvora
