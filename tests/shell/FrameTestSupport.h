#pragma once
// Shared pieces of the main-window tests: the application object of the test
// program, a private configuration folder, and a view whose analysis operations
// record how they were called.

#include "shell/ViewOperations.h"
#include "shell/ZelvoraApp.h"
#include "tests/support/GuiTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelvora::test {

// Records every call in one shared log as "<tag>:<operation>[:<argument>]".
class RecordingViewOperations : public ViewOperations {
public:
    RecordingViewOperations(std::vector<std::string>& log, std::string tag, int spotAnswer)
        : log_(log), tag_(std::move(tag)), spotAnswer_(spotAnswer)
    {
    }

    void HideGreenSpotOutlines() override { record("HideGreenSpotOutlines"); }
    void ShowGreenSpotOutlines() override { record("ShowGreenSpotOutlines"); }
    void ShowRedSpotOutlines() override { record("ShowRedSpotOutlines"); }
    void HideRedSpotOutlines() override { record("HideRedSpotOutlines"); }
    int CheckRedSpots() override
    {
        record("CheckRedSpots");
        return spotAnswer_;
    }
    int CheckGreenSpots() override
    {
        record("CheckGreenSpots");
        return spotAnswer_;
    }
    void CommitRedThreshold() override { record("CommitRedThreshold"); }
    void OpenImage(const QString& path) override { record("OpenImage:" + path.toStdString()); }

private:
    void record(const std::string& what) { log_.push_back(tag_ + ":" + what); }

    std::vector<std::string>& log_;
    std::string tag_;
    int spotAnswer_;
};

// An application object started the way the program starts, with the modal
// dialogs answered by a script: every dialog is recorded and rejected.
class StartedApp {
public:
    explicit StartedApp(const QStringList& arguments = {}, bool start = true)
    {
        EnsureApplication();
        app_ = std::make_unique<ZelvoraApp>();
        app_->hooks().runModal = [this](QDialog& dialog) {
            dialogs.push_back(dialog.windowTitle().toStdString());
            dialogParents.push_back(dialog.parentWidget());
            dialogModality.push_back(dialog.windowModality());
            if (onDialog)
                onDialog(dialog);
            return int(QDialog::Rejected);
        };
        if (start)
            started = app_->InitInstance(arguments);
    }

    [[nodiscard]] ZelvoraApp& app() { return *app_; }
    [[nodiscard]] ZelvoraApp* operator->() { return app_.get(); }

    bool started = false;
    std::vector<std::string> dialogs;
    std::vector<QWidget*> dialogParents;
    std::vector<Qt::WindowModality> dialogModality;
    std::function<void(QDialog&)> onDialog;

private:
    TempConfig config_;
    std::unique_ptr<ZelvoraApp> app_;
};

}  // namespace zelvora::test
