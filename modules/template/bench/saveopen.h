#pragma once
// What the file benchmarks of the modules share: each round the module's
// Inspector saves the scan and a new Reader opens it up to the
// post-processing window painted on the screen; the window and the Reader are
// let go between the rounds, outside the timing.
#include "inspector.h"
#include "moduleclass.h"
#include "ppform.h"

#include <com/create.h>
#include <testsupport/budgets.h>
#include <testsupport/display.h>
#include <forms/form.h>
#include <vb/array.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <QString>
#include <benchmark/benchmark.h>

namespace tmpl::bench {

template <class ModuleReader>
void saveAndOpen(benchmark::State& state, Module& module, Inspector& inspector, const QString& file,
                 const vb::Array<uint8_t>& image, const vb::Array<uint8_t>& defects)
{
    const vb::Array<float> pr(0, 50);
    double slowest = 0;
    for (auto _ : state) {
        QElapsedTimer took;
        took.start();
        inspector.SaveDataFile(file, image, image.count(), defects, defects.count(), pr);
        auto reader = com::make<ModuleReader>();
        QString name = file;
        PPForm* window = reader->LoadFromFile(name) ? PostProcessingWindow(module) : nullptr;
        if (!window || !window->window()) {
            state.SkipWithError("the stored scan did not open in the post-processing window");
            break;
        }
        testsupport::waitUntilPainted(window->window());
        slowest = std::max(slowest, double(took.nsecsElapsed()) * 1e-6);
        state.PauseTiming();
        forms::UnloadForms();
        module.postProcessingWindow.reset();
        QCoreApplication::processEvents();
        reader.reset();
        state.ResumeTiming();
    }
    constexpr double kGoalMs = budgets::kSaveReopenMs;
    state.counters["slowest_ms"] = slowest;
    state.counters["goal_ms"] = kGoalMs;
    state.counters["ratio"] = slowest / kGoalMs;
}

} // namespace tmpl::bench
