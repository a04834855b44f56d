#pragma once
// Shared pieces of the main-window tests: the application object of the test
// program with a private configuration folder.

#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WritableState.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelvora::test {

// An application object made and started the way the program does it, with the
// modal dialogs answered by a script: every dialog is recorded, and rejected unless
// the test scripts another answer. seams, when given, adds the test's other seams
// (prompts, engine parts, printers, clock) to the application it makes.
class StartedApp {
public:
    using AddSeams = std::function<void(ZelvoraApp::Seams& seams)>;

    explicit StartedApp(const QStringList& arguments = {}, bool start = true, const AddSeams& seams = {})
    {
        EnsureApplication();
        ZelvoraApp::Seams given;
        auto dialogs = std::make_unique<ScriptedDialogs>();
        dialogs_ = dialogs.get();
        given.dialogs = std::move(dialogs);
        if (seams)
            seams(given);
        app_ = std::make_unique<ZelvoraApp>(std::move(given));
        if (start)
            started = app_->InitInstance(arguments);
    }

    [[nodiscard]] ZelvoraApp& app() { return *app_; }
    [[nodiscard]] ZelvoraApp* operator->() { return app_.get(); }
    // The application's dialog runner.
    [[nodiscard]] ScriptedDialogs& dialogs() { return *dialogs_; }
    // The analysis state, writable for the test's own set-up (the program writes it
    // through the engine's operations alone). Once started.
    [[nodiscard]] AnalysisState& state() { return WritableStateForTests(*app_->engine()); }

    bool started = false;

private:
    TempConfig config_;
    std::unique_ptr<ZelvoraApp> app_;
    ScriptedDialogs* dialogs_ = nullptr;
};

}  // namespace zelvora::test
