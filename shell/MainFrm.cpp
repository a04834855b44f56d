#include "shell/MainFrm.h"

#include "platform/annotation/AnnotationKit.h"
#include "shell/ChildFrm.h"
#include "shell/CommandIds.h"
#include "shell/KeyIndicators.h"
#include "shell/RecentFileList.h"
#include "shell/ZelvoraApp.h"
#include "shell/ZelvoraDoc.h"
#include "shell/ZelvoraView.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QToolBar>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zelvora {

namespace {

// A document window takes three quarters of the area it is placed in, never less
// than a usable 320 x 240.
int cascadedWidth(int areaWidth)
{
    return std::max(areaWidth * 3 / 4, 320);
}
int cascadedHeight(int areaHeight)
{
    return std::max(areaHeight * 3 / 4, 240);
}

// The status-bar prompt and the tool tip of a command, and its button picture.
struct CommandText {
    int id;
    const char* prompt;
    const char* tip;
    const char* picture;  // under :/toolbar/, nullptr: no button
};

constexpr CommandText kCommandTexts[] = {
    {cmd::FileNew, "Create a new document", "New", "file_new"},
    {cmd::FileOpen, "Open an existing document", "Open", "file_open"},
    {cmd::FileSave, "Save the active document", "Save", "file_save"},
    {cmd::EditCut, "Cut the selection and put it on the Clipboard", "Cut", "edit_cut"},
    {cmd::EditCopy, "Copy the selection and put it on the Clipboard", "Copy", "edit_copy"},
    {cmd::EditPaste, "Insert Clipboard contents", "Paste", "edit_paste"},
    {cmd::EditUndo, "Undo the last action", "Undo", nullptr},  // keys only
    {cmd::ToolbarPrint, nullptr, nullptr, "print"},
    {cmd::AppAbout, "Show the program's version", "About", "app_about"},
    {cmd::ContextHelp, "Show help for a button, menu or window", "Help", "context_help"},
    {cmd::TurnOnRed, "Turn On Red", "Turn On Red", "turn_on_red"},
    {cmd::TurnOnGreen, "Turn On Green", "Turn On Green", "turn_on_green"},
    {cmd::TurnOnBlue, "Turn On Blue", "Turn On Blue", "turn_on_blue"},
    {cmd::Top5Bot20, "Top5 - Bot20", "Top5 - Bot20", "top5_bot20"},
    {cmd::Top5Bot40, nullptr, nullptr, "top5_bot40"},
    {cmd::Top20Bot20, "Top20 - Bot20", "Top20 - Bot20", "top20_bot20"},
    {cmd::Top20Bot40, "Top20 - Bot40", "Top20 - Bot40", "top20_bot40"},
    {cmd::Top40Bot40, "Top40 - Bot40", "Top40 - Bot40", "top40_bot40"},
    {cmd::SpotIntensity, "Spot Analysis (Intensity)", "Spot Analysis (Intensity)", "spot_intensity"},
    {cmd::SpotArea, "Spot Analysis (Area)", "Spot Analysis (Area)", "spot_area"},
    {cmd::SpotIntegrate, "Spot Analysis (Integrate)", "Spot Analysis (Integrate)", "spot_integrate"},
    {cmd::SetSpotThresholds, "Set Spot Thresholds", "Set Spot Thresholds", "set_spot_thresholds"},
    {cmd::ColocalizationArea, "Colocalization by Area View", "Colocalization by Area View", "colocal_area"},
    {cmd::ColocalizationRed, "Colocalization by Red View", "Colocalization by Red View", "colocal_red"},
    {cmd::ColocalizationGreen, "Colocalization by Green View", "Colocalization by Green View",
     "colocal_green"},
    {cmd::WriteDataToExcel, "Write Data to Excel", "Write Data to Excel", "write_data"},
    {cmd::ShowHideNucleiTag, "Show/Hide Nuclei Tag", "Show/Hide Nuclei Tag", "nuclei_tag"},
    {cmd::Zoom, "Zoom", "Zoom", "zoom"},
    {cmd::ShowDoublePositive, "Show Double Positive", "Show Double Positive", "show_double_positive"},
    {cmd::TagGreenPositive, "Tag Green Positive", "Tag Green Positive", "tag_green_positive"},
    {cmd::TagRedPositive, "Tag Red Positive", "Tag Red Positive", "tag_red_positive"},
    // Menu items only.
    {cmd::FileClose, "Close the active document", nullptr, nullptr},
    {cmd::SaveAnalysis, "Save the active document with a new name", "Save Analysis", nullptr},
    {cmd::AppExit, "Quit Zelvora", nullptr, nullptr},
    {cmd::ViewToolbar, "Show or hide the toolbar", nullptr, nullptr},
    {cmd::ViewStatusBar, "Show or hide the status bar", nullptr, nullptr},
    {cmd::HelpTopics, "List the help topics", nullptr, nullptr},
    {cmd::WindowNew, "Open another window for the active document", nullptr, nullptr},
    {cmd::WindowCascade, "Arrange the windows so they overlap", nullptr, nullptr},
    {cmd::WindowTile, "Arrange the windows side by side", nullptr, nullptr},
    {cmd::WindowArrange, "Arrange the icons of minimised windows", nullptr, nullptr},
    {cmd::AboutDonutHole, "About Donut Hole", "About Donut Hole", nullptr},
    {cmd::AboutTopBottom, "About Top - Bottom method", "About Top - Bottom method", nullptr},
    {cmd::AboutSpotAnalysis, "About Spot Analysis Method", "About Spot Analysis Method", nullptr},
    {cmd::AboutColocalization, "About Colocalization Method", "About Colocalization Method", nullptr},
};

const CommandText* textOf(int id)
{
    for (const CommandText& text : kCommandTexts)
        if (text.id == id)
            return &text;
    return nullptr;
}

QString latin(const char* text)
{
    return text == nullptr ? QString() : QString::fromLatin1(text);
}

// Marks the menu action that shows the recent files (or "Recent File" while the
// list is empty) and the separator that ends them.
const char* const kRecentFileProperty = "zelvoraRecentFile";
const char* const kWindowListProperty = "zelvoraWindowList";

// Minimised windows of Arrange Icons go in a row along the bottom of the area.
void arrangeIcons(QMdiArea& area)
{
    int x = 0;
    for (QMdiSubWindow* window : area.subWindowList()) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        window->move(x, area.viewport()->height() - size.height());
        x += size.width();
    }
}

// Cascade: every window that is not minimised gets the same good share of the
// area, each one a title bar's height down and right of the one below it, the
// active window last and on top. The MDI area's own cascade would size each window
// to its minimum size hint, for an image window little more than its title bar.
void cascadeWindows(QMdiArea& area)
{
    QMdiSubWindow* active = area.activeSubWindow();
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList(QMdiArea::StackingOrder))
        if (!window->isHidden() && !window->isMinimized() && window != active)
            windows.push_back(window);
    if (active != nullptr && !active->isHidden() && !active->isMinimized())
        windows.push_back(active);
    if (windows.isEmpty())
        return;
    const QSize domain = area.viewport()->size();
    QStyleOptionTitleBar option;
    option.initFrom(windows.front());
    const int step = std::max(1, windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option,
                                                                      windows.front()));
    const QSize size(std::min(domain.width(), cascadedWidth(domain.width())),
                     std::min(domain.height(), cascadedHeight(domain.height())));
    // Start again at the top left once a window would reach past the area.
    const int places = 1 + std::max(0, std::min((domain.width() - size.width()) / step,
                                                 (domain.height() - size.height()) / step));
    int i = 0;
    for (QMdiSubWindow* window : windows) {
        if (window->isMaximized() || window->isShaded())
            window->showNormal();
        const int offset = step * (i++ % places);
        window->setGeometry(QRect(QPoint(offset, offset), size));
        window->raise();
    }
    if (active != nullptr)
        area.setActiveSubWindow(active);
}

}  // namespace

MainFrm::MainFrm(ZelvoraApp& app, QWidget* parent) : QMainWindow(parent), app_(app)
{
    setWindowTitle(QStringLiteral("Zelvora"));
    setWindowIcon(QIcon(QStringLiteral(":/frame/zelvora.png")));

    mdiArea_ = new QMdiArea(this);
    setCentralWidget(mdiArea_);

    registry_ = new CommandRegistry(this);
    // A menu item, button or key goes to the current window first (its view, its
    // document, the window itself), then to the main window and the application:
    // the one place a command finds its view through "current".
    registry_->setRoute([this] {
        std::vector<const CommandTable*> route;
        if (ChildFrm* child = currentChild()) {
            if (ZelvoraView* view = child->view())
                route.push_back(&view->commands());
            if (ZelvoraDoc* doc = child->document())
                route.push_back(&doc->commands());
            route.push_back(&child->commands());
        }
        route.push_back(&commands_);
        route.push_back(&app_.commands());
        return route;
    });
    registry_->setMenuRule([this](int id, CommandState& state) { applyMenuRule(id, state); });
    connect(registry_, &CommandRegistry::executed, this, [this] { app_.requestIdle(); });

    addCommands();
    createMenus();
    createToolBar();
    createKeys();
    createStatusBar();

    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] {
        updateFrameTitle();
        refreshCommands();
        app_.requestIdle();
    });
    updateMenuSet();
    refreshCommands();
}

MainFrm::~MainFrm()
{
    // The windows are destroyed with the MDI area, after this object's own parts.
    // Closed windows not yet deleted count too.
    for (ChildFrm* child : findChildren<ChildFrm*>())
        disconnect(child, nullptr, this, nullptr);
    disconnect(mdiArea_, nullptr, this, nullptr);
}

void MainFrm::addCommands()
{
    commands_.set(cmd::FileOpen, [this] { OnFileOpen(); });
    commands_.set(
        cmd::ViewToolbar, [this] { toolBar_->setVisible(toolBar_->isHidden()); },
        [this](CommandState& state) { state.setCheck(!toolBar_->isHidden()); });
    commands_.set(
        cmd::ViewStatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); },
        [this](CommandState& state) { state.setCheck(!statusBar()->isHidden()); });
    const auto needsWindow = [this](CommandState& state) { state.enable(currentChild() != nullptr); };
    // The Window menu's commands are the main window's own: they act on its
    // windows, New Window on the current one's document.
    commands_.set(
        cmd::WindowNew,
        [this] {
            if (ChildFrm* child = currentChild(); child != nullptr && child->document() != nullptr)
                app_.NewWindow(*child->document());
        },
        needsWindow);
    commands_.set(cmd::WindowCascade, [this] { cascadeWindows(*mdiArea_); }, needsWindow);
    commands_.set(cmd::WindowTile, [this] { mdiArea_->tileSubWindows(); }, needsWindow);
    commands_.set(cmd::WindowArrange, [this] { arrangeIcons(*mdiArea_); }, needsWindow);
}

QMenu* MainFrm::addMenu(int set, const QString& title, const std::vector<std::pair<int, const char*>>& items)
{
    auto* menu = new QMenu(title, this);
    // Keep every separator where it stands, the last one of a menu included.
    menu->setSeparatorsCollapsible(false);
    for (const auto& [id, text] : items) {
        if (id == 0) {
            menu->addSeparator();
            continue;
        }
        if (id == cmd::RecentFile1) {
            // The recent files are the menu's own entries, rebuilt as the list changes.
            QAction* recent = menu->addAction(QString::fromLatin1(text));
            recent->setProperty(kRecentFileProperty, true);
            recent->setData(id);
            recent->setEnabled(false);
            continue;
        }
        QAction* action = registry_->createAction(id, CommandPlace::Menu, QString::fromLatin1(text), menu);
        if (const CommandText* texts = textOf(id))
            action->setStatusTip(latin(texts->prompt));
        menu->addAction(action);
    }
    connect(menu, &QMenu::aboutToShow, this, [this] { refreshCommands(); });
    (set == kNoWindowMenu ? noWindowMenus_ : windowMenus_).append(menu);
    return menu;
}

void MainFrm::createMenus()
{
    using Items = std::vector<std::pair<int, const char*>>;
    const auto fileItems = [](const char* saveAnalysis) {
        return Items{{cmd::FileOpen, "&Open...\tCtrl+O"},
                     {cmd::FileClose, "&Close"},
                     {cmd::SaveAnalysis, saveAnalysis},
                     {0, nullptr},
                     {cmd::PrintImage, "Print"},
                     {0, nullptr},
                     {cmd::RecentFile1, "Recent File"},
                     {0, nullptr},
                     {cmd::AppExit, "E&xit"}};
    };

    fileMenus_.append(addMenu(kNoWindowMenu, QStringLiteral("&File"), fileItems("Save Analysis (*.zlv)")));
    addMenu(kNoWindowMenu, QStringLiteral("&View"),
            Items{{cmd::ViewToolbar, "&Toolbar"}, {cmd::ViewStatusBar, "&Status Bar"}});
    addMenu(kNoWindowMenu, QStringLiteral("&Help"),
            Items{{cmd::HelpTopics, "&Help Topics"},
                  {0, nullptr},
                  {cmd::AboutDonutHole, "&About DNA Threshold"},
                  {cmd::AppAbout, "&About Zelvora..."}});

    fileMenus_.append(addMenu(kWindowMenu, QStringLiteral("&File"), fileItems("Save Analysis (*.zlv).")));
    windowMenu_ = addMenu(kWindowMenu, QStringLiteral("&Window"),
                          Items{{cmd::WindowNew, "&New Window"},
                                {cmd::WindowCascade, "&Cascade"},
                                {cmd::WindowTile, "&Tile"},
                                {cmd::WindowArrange, "&Arrange Icons"}});
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] { updateWindowList(windowMenu_); });
    addMenu(kWindowMenu, QStringLiteral("&Help"),
            Items{{cmd::AppAbout, "&About..."},
                  {cmd::AboutDonutHole, "&About DNA Threshold"},
                  {cmd::AboutTopBottom, "About Top - Bottom Method"},
                  {cmd::AboutSpotAnalysis, "About Spot Analysis Method"},
                  {cmd::AboutColocalization, "About Colocalization Method"},
                  {0, nullptr}});

    for (QMenu* menu : fileMenus_)
        connect(menu, &QMenu::aboutToShow, this, &MainFrm::rebuildRecentFiles);
    rebuildRecentFiles();
}

void MainFrm::createToolBar()
{
    toolBar_ = new QToolBar(QStringLiteral("Toolbar"), this);
    toolBar_->setObjectName(QStringLiteral("toolbar"));
    toolBar_->setIconSize(QSize(26, 25));
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    for (const int id : cmd::kToolbar) {
        if (id == 0) {
            toolBar_->addSeparator();
            continue;
        }
        const CommandText* texts = textOf(id);
        QAction* action = registry_->createAction(id, CommandPlace::Toolbar, latin(texts->tip), toolBar_);
        action->setIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(texts->picture))));
        action->setStatusTip(latin(texts->prompt));
        toolBar_->addAction(action);
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

void MainFrm::createKeys()
{
    struct Key {
        int id;
        QList<QKeySequence> keys;
    };
    // F6 and Shift+F6 would step between the panes of a split window; no window
    // here is split, so they are left free.
    const Key keys[] = {
        {cmd::EditCopy, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {cmd::FileNew, {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {cmd::FileOpen, {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {cmd::FilePrint, {QKeySequence(Qt::CTRL | Qt::Key_P)}},
        {cmd::FileSave, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {cmd::EditPaste, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {cmd::EditCut, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {cmd::EditUndo, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
        {cmd::Help, {QKeySequence(Qt::Key_F1)}},
        {cmd::ContextHelp, {QKeySequence(Qt::SHIFT | Qt::Key_F1)}},
        {cmd::CommitThreshold, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}},
        {cmd::ThresholdUp, {QKeySequence(Qt::Key_Up)}},
        {cmd::ThresholdDown, {QKeySequence(Qt::Key_Down)}},
    };
    for (const Key& key : keys) {
        QAction* action = registry_->createAction(key.id, CommandPlace::Key, QString(), this);
        action->setShortcuts(key.keys);
        // A command's prompt and tool tip go with it, a command reached by keys alone too.
        if (const CommandText* texts = textOf(key.id)) {
            action->setStatusTip(latin(texts->prompt));
            action->setToolTip(latin(texts->tip));
        }
        // Keys of the main window and everything in it, the views first of all; a
        // modeless window keeps its own keys.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

void MainFrm::createStatusBar()
{
    messagePane_ = new QLabel(QStringLiteral("Ready"), this);
    messagePane_->setObjectName(QStringLiteral("messagePane"));
    statusBar()->addWidget(messagePane_, 1);
    // Each indicator pane is as wide as its text and keeps its place when empty.
    const auto addIndicator = [this](const char* name, const char* text) {
        auto* pane = new QLabel(this);
        pane->setObjectName(QLatin1String(name));
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QLatin1String(text)) + 8);
        statusBar()->addPermanentWidget(pane);
        return pane;
    };
    capsPane_ = addIndicator("capsPane", "CAP");
    numPane_ = addIndicator("numPane", "NUM");
    scrollPane_ = addIndicator("scrollPane", "SCRL");
    keyIndicators_ = CreateKeyIndicatorReader();
}

void MainFrm::setKeyIndicatorReader(std::unique_ptr<KeyIndicatorReader> reader)
{
    keyIndicators_ = std::move(reader);
    updateKeyIndicators();
}

void MainFrm::updateKeyIndicators()
{
    if (capsPane_ == nullptr)
        return;
    const std::optional<KeyIndicatorState> state = keyIndicators_ ? keyIndicators_->read() : std::nullopt;
    const KeyIndicatorTexts texts = state ? KeyIndicatorTextsFor(*state) : KeyIndicatorTexts{};
    capsPane_->setText(texts.caps);
    numPane_->setText(texts.num);
    scrollPane_->setText(texts.scroll);
}

void MainFrm::setMessageText(const QString& text)
{
    messagePane_->setText(text);
}

QString MainFrm::messageText() const
{
    return messagePane_->text();
}

DialogRunner& MainFrm::dialogs() const
{
    return app_.dialogs();
}

ChildFrm* MainFrm::currentChild() const
{
    return qobject_cast<ChildFrm*>(mdiArea_->currentSubWindow());
}

ZelvoraView* MainFrm::currentView() const
{
    ChildFrm* child = currentChild();
    return child == nullptr ? nullptr : child->view();
}

std::vector<ChildFrm*> MainFrm::children() const
{
    std::vector<ChildFrm*> open;
    for (const QPointer<ChildFrm>& child : children_)
        if (child)
            open.push_back(child);
    return open;
}

QList<QMenu*> MainFrm::menus(int set) const
{
    return set == kNoWindowMenu ? noWindowMenus_ : windowMenus_;
}

void MainFrm::addChild(ChildFrm* frame)
{
    children_.emplace_back(frame);
    connect(frame, &ChildFrm::closed, this, &MainFrm::childClosed);
    connect(frame, &QObject::destroyed, this, [this] { childClosed(nullptr); });
    connect(frame, &QMdiSubWindow::windowStateChanged, this, &MainFrm::updateFrameTitle);
    connect(frame, &QWidget::windowTitleChanged, this, &MainFrm::updateFrameTitle);
    mdiArea_->addSubWindow(frame);
    // A new window takes most of the area, each one a step down and right of the
    // last, as MDI windows are placed by default.
    // Before the main window is first shown (maximised) the screen stands for it.
    const QSize area = isVisible() || screen() == nullptr ? mdiArea_->viewport()->size()
                                                          : screen()->availableSize() * 0.85;
    frame->resize(cascadedWidth(area.width()), cascadedHeight(area.height()));
    const int step = 24 * int((children_.size() - 1) % 8);
    frame->move(step, step);
    frame->show();
    mdiArea_->setActiveSubWindow(frame);
    updateMenuSet();
    updateFrameTitle();
    refreshCommands();
}

void MainFrm::childClosed(ChildFrm* frame)
{
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [frame](const QPointer<ChildFrm>& child) { return !child || child == frame; }),
                    children_.end());
    updateMenuSet();
    updateFrameTitle();
    refreshCommands();
    app_.requestIdle();
}

void MainFrm::updateMenuSet()
{
    const int set = children().empty() ? kNoWindowMenu : kWindowMenu;
    if (set == menuSet_)
        return;
    menuSet_ = set;
    menuBar()->clear();
    for (QMenu* menu : menus(set))
        menuBar()->addMenu(menu);
}

void MainFrm::updateWindowList(QMenu* menu)
{
    for (QAction* action : menu->actions())
        if (action->property(kWindowListProperty).toBool())
            delete action;
    const std::vector<ChildFrm*> open = children();
    if (open.empty())
        return;
    QAction* separator = menu->addSeparator();
    separator->setProperty(kWindowListProperty, true);
    ChildFrm* current = currentChild();
    int number = 0;
    for (ChildFrm* child : open) {
        ++number;
        QString title = child->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(title));
        action->setProperty(kWindowListProperty, true);
        // Only the current window's entry carries a mark; the others show no box.
        action->setCheckable(child == current);
        action->setChecked(child == current);
        QPointer<ChildFrm> target(child);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target)
                mdiArea_->setActiveSubWindow(target);
        });
    }
}

void MainFrm::rebuildRecentFiles()
{
    const RecentFileList& recent = app_.recentFiles();
    for (QMenu* menu : fileMenus_) {
        const QList<QAction*> actions = menu->actions();
        QAction* first = nullptr;
        for (QAction* action : actions) {
            if (!action->property(kRecentFileProperty).toBool())
                continue;
            if (first == nullptr)
                first = action;
            else
                delete action;
        }
        if (first == nullptr)
            continue;
        // The first entry keeps its place; the others follow it.
        const QList<QAction*> after = menu->actions();
        const qsizetype at = after.indexOf(first);
        QAction* before = at + 1 < after.size() ? after[at + 1] : nullptr;
        if (recent.entries().isEmpty()) {
            first->setText(QStringLiteral("Recent File"));
            first->setEnabled(false);
            first->setStatusTip(QString());
            disconnect(first, &QAction::triggered, nullptr, nullptr);
            continue;
        }
        for (int i = 0; i < recent.entries().size(); ++i) {
            QAction* action = first;
            if (i > 0) {
                action = new QAction(menu);
                action->setProperty(kRecentFileProperty, true);
                menu->insertAction(before, action);
            }
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            action->setText(recent.menuText(i));
            action->setData(cmd::RecentFile1 + i);
            action->setStatusTip(QStringLiteral("Open this document"));
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, [this, i] {
                app_.OnOpenRecentFile(i);
                app_.requestIdle();
            });
        }
    }
}

namespace {

// The annotation kit's count that offers a mark command: nothing without an image.
using MarkCount = int (*)(imaging::ImageHandle image, std::int32_t& count);

int undoCount(imaging::ImageHandle image, std::int32_t& count)
{
    return annotation::ANN_edit_undo_count(image, count);
}
int pasteCount(imaging::ImageHandle image, std::int32_t& count)
{
    return annotation::ANN_edit_paste_count(image, count);
}
int selectCount(imaging::ImageHandle image, std::int32_t& count)
{
    return annotation::ANN_mark_select_count(image, count);
}
int markCount(imaging::ImageHandle image, std::int32_t& count)
{
    return annotation::ANN_mark_count(image, count);
}

constexpr std::pair<int, MarkCount> kMarkCommandCounts[] = {
    {cmd::EditUndo, &undoCount},           {cmd::EditPaste, &pasteCount},
    {cmd::EditCut, &selectCount},          {cmd::EditCopy, &selectCount},
    {cmd::DeleteSelectedMarks, &selectCount}, {cmd::MarkProperties, &selectCount},
    {cmd::SelectAllMarks, &markCount},     {cmd::BurnInAnnotations, &markCount},
};

}  // namespace

void MainFrm::applyMenuRule(int id, CommandState& state) const
{
    for (const auto& [command, count] : kMarkCommandCounts) {
        if (command != id)
            continue;
        // Offered while the image drawn last has something for the command to work on.
        const imaging::ImageHandle drawn = app_.fields().drawnImage;
        std::int32_t n = 0;
        state.enable(imaging::ImageIsValid(drawn) && count(drawn, n) == 0 && n != 0);
        return;
    }
    if (id != cmd::SaveAnalysis && id != cmd::PrintImage)
        return;
    // Saving or printing needs an image: the one last drawn must still exist.
    const bool drawn = imaging::ImageIsValid(app_.fields().drawnImage);
    state.enable(drawn);
    if (id == cmd::PrintImage) {
        // Checked while the annotation palette's tool of the image drawn last is the
        // polyline.
        annotation::MarkAttributes tool;
        state.setCheck(drawn && annotation::ANN_GUI_tool_get(app_.fields().drawnImage, tool) == 0
                       && tool.markType == annotation::mark_type::kPolyline);
    }
}

void MainFrm::refreshCommands()
{
    registry_->refresh();
    updateKeyIndicators();
}

void MainFrm::updateFrameTitle()
{
    ChildFrm* child = currentChild();
    ZelvoraDoc* doc = child == nullptr ? nullptr : child->document();
    // A maximised window's title is shown by the MDI area itself.
    if (doc == nullptr || child->isMaximized())
        setWindowTitle(QStringLiteral("Zelvora"));
    else
        setWindowTitle(QStringLiteral("Zelvora - ") + doc->title());
}

void MainFrm::OnFileOpen()
{
    // Reached through the route only when no view takes File Open, i.e. with no
    // document window open.
    if (currentChild() != nullptr)
        return;
    app_.NewDocument();
    // The route again: the window just made is the current one, and its view takes
    // the command.
    if (ZelvoraView* view = currentView())
        if (const CommandHandler* open = view->commands().find(cmd::FileOpen); open != nullptr && open->run)
            open->run();
}

void MainFrm::changeEvent(QEvent* event)
{
    // A lock may have been toggled while another program had the keyboard.
    if (event->type() == QEvent::ActivationChange)
        updateKeyIndicators();
    QMainWindow::changeEvent(event);
}

void MainFrm::closeEvent(QCloseEvent* event)
{
    // No document is ever modified: every window closes without asking.
    mdiArea_->closeAllSubWindows();
    event->accept();
}

}  // namespace zelvora
