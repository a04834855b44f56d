#pragma once
// Shared pieces of the main-window tests: the application object of the test
// program, a private configuration folder, and views that note their image opens.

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

// Makes view note its image opens in log as "<tag>:OpenImage:<path>" instead of
// opening the image.
inline void RecordImageOpens(ZelvoraView& view, std::vector<std::string>& log, std::string tag)
{
    view.setImageOpen([&log, tag = std::move(tag)](const QString& path) {
        log.push_back(tag + ":OpenImage:" + path.toStdString());
    });
}

// An application object started the way the program starts, with the modal
// dialogs answered by a script: every dialog is recorded, and rejected unless the
// test scripts another answer. beforeStart, when given, sets the application up
// before it starts (its hooks, for instance).
class StartedApp {
public:
    explicit StartedApp(const QStringList& arguments = {}, bool start = true,
                        const std::function<void(ZelvoraApp& app)>& beforeStart = {})
    {
        EnsureApplication();
        auto dialogs = std::make_unique<ScriptedDialogs>();
        dialogs_ = dialogs.get();
        app_ = std::make_unique<ZelvoraApp>(QString(), std::move(dialogs));
        if (beforeStart)
            beforeStart(*app_);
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
