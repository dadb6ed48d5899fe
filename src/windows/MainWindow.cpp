#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <new>

#include "AboutBox.h"
#include "CoreTexts.h"
#include "DocumentWindow.h"
#include "FrameReadoutLabel.h"
#include "MenuCaptions.h"
#include "BezelDialog.h"
#include "RememberedPlaces.h"
#include "ScreenMenus.h"
#include "picture/Error.h"
#include "picture/PictureFormats.h"
#include "platform/ErrorBox.h"
#include "platform/Fonts.h"
#include "platform/SpeedButton.h"
#include "platform/TextWindow.h"

namespace {

// The form's font, and the smaller one of the preset buttons' captions.
constexpr int formFontPixels = 12;
constexpr int presetCaptionPixels = 11;

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A caption, hint or tooltip of the command table, in the user's language.
QString commandText(const char* source)
{
    return QCoreApplication::translate("Commands", source);
}

void makeShown(QAction* action, Shown shown)
{
    action->setEnabled(shown == Shown::Enabled);
    action->setVisible(shown != Shown::Hidden);
}

// The substituted Gothic is wider than the one the toolbar was laid out
// for: a label too narrow for its text narrows its letters instead.
void fitTextToWidth(QLabel* label)
{
    const int advance = label->fontMetrics().horizontalAdvance(label->text());
    if (advance <= label->width())
        return;
    QFont narrowed = label->font();
    narrowed.setStretch(label->width() * 100 / advance);
    label->setFont(narrowed);
}

QPixmap glyph(const char* name)
{
    return QPixmap(QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(name)));
}

}  // namespace

using namespace platform;

MainWindow::MainWindow(Outside outside, QWidget* parent)
    : QMainWindow(parent), outside_(std::move(outside)), documentArea_(new QMdiArea)
{
    Q_INIT_RESOURCE(pictrim);  // the glyphs and the icon live in a static library
    setWindowTitle(QStringLiteral("Pictrim"));
    // The Windows "Default" form font is the Japanese proportional Gothic.
    QFont formFont(text(fontname::msPGothic));
    formFont.setPixelSize(formFontPixels);
    setFont(formFont);

    openDialog_.mode = FileDialog::Mode::Open;
    openDialog_.filters = parseDialogFilter(QString::fromStdString(picture::openDialogFilter(dialogCaption)));
    openDialog_.FilterIndex = picture::openDialogStartEntry();
    saveDialog_.mode = FileDialog::Mode::Save;
    saveDialog_.filters = parseDialogFilter(QString::fromStdString(picture::saveDialogFilter(dialogCaption)));
    saveDialog_.FilterIndex = picture::saveDialogStartEntry();

    buildMenus();
    buildToolbar();

    documentArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    documentArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(documentArea_, 1);
    setCentralWidget(client);

    statusBar()->setFixedHeight(19);
    statusBar()->addPermanentWidget(new FrameReadoutLabel(documentArea_));

    // The command states follow the active document from here on.
    connect(documentArea_, &QMdiArea::subWindowActivated, this, &MainWindow::followActiveForm);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 3 / 4);
    setAcceptDrops(true);
}

MainWindow::~MainWindow()
{
    // No command-state update may run against a window being torn down.
    disconnect(documentArea_, nullptr, this, nullptr);
}

// --- the menus ------------------------------------------------------------------

void MainWindow::buildMenus()
{
    for (const MenuRow& row : menuTable())
        if (!row.parent)
            makeMenu(row);
    for (const CommandRow& row : commandTable()) {
        addCommandItem(row);
        for (const MenuRow& submenu : menuTable())
            if (submenu.after == row.command)
                makeMenu(submenu);
    }
    for (const MenuRow& row : menuTable())
        addPresetItems(menuOrNew(row.menu), row.presets);

    // The screen menus' items come and go with the monitors; they take the
    // state of the other Area items from this one.
    auto* areaState = new QAction(this);
    areaState->setEnabled(false);
    commandState_.follow(Follows::ActiveDocument, areaState);
    screenMenus_ = new ScreenMenus(menu(Menu::Area), areaState, [this](picture::FramePreset size) {
        runGuarded([=, this] { placePreset(size); });
    });
    screenMenus_->listMonitorsIn(menu(Menu::MonitorWallpaper), [this](size_t monitor) {
        runGuarded([=, this] { setMonitorWallpaper(monitor); });
    });
    screenMenus_->onBezelItem([this] { runGuarded([this] { askBezelGaps(); }); });
    // The Area menu's own commands show after its preset and screen submenus.
    for (const CommandRow& row : commandTable())
        if (row.menu == Menu::Area) {
            menu(Menu::Area)->removeAction(action(row.command));
            menu(Menu::Area)->addAction(action(row.command));
        }
    connect(menu(Menu::Window), &QMenu::aboutToShow, this, &MainWindow::listDocumentsInWindowMenu);
    holdPictureCommandsWhileReading();

    // A highlighted menu title shows its hint like a highlighted item does;
    // the pointer leaving the bar with no menu open takes it away again.
    connect(menuBar(), &QMenuBar::hovered, this, [this](QAction* title) { showHint(title->statusTip()); });
    menuBar()->installEventFilter(this);
    for (QAction* title : menuBar()->actions())
        if (QMenu* menu = title->menu())
            menu->installEventFilter(this);
}

// A frame placed before the gaps changed keeps its monitor outlines only
// while it still has the new real-size frame's size.
void MainWindow::askBezelGaps()
{
    if (BezelDialog::askAndKeep(this))
        for (DocumentWindow* doc : documents())
            doc->showMonitorOutlines();
}

void MainWindow::holdPictureCommandsWhileReading()
{
    const auto menuRows = menuTable();
    for (Menu held : {Menu::View, Menu::Area, Menu::SpecialCopy, Menu::MonitorWallpaper})
        commandState_.holdWhileReading(menu(held)->menuAction(),
                                       std::ranges::find(menuRows, held, &MenuRow::menu)->follows);
    for (Command held : {Command::Save, Command::SaveAs, Command::Copy, Command::WallpaperCentred,
                         Command::WallpaperTiled, Command::WallpaperSpanned})
        commandState_.holdWhileReading(action(held), commands_.at(held).row->follows);
    // The preset items are also the toolbar's size buttons.
    for (const PresetEntry& preset : presetItems_)
        commandState_.holdWhileReading(preset.item, Follows::ActiveDocument);
}

// A menu at the end of the bar, or of its parent.
QMenu* MainWindow::makeMenu(const MenuRow& row)
{
    QMenu* made =
        row.parent ? menuOrNew(*row.parent)->addMenu(commandText(row.caption)) : menuBar()->addMenu(commandText(row.caption));
    made->menuAction()->setStatusTip(commandText(row.hint));
    makeShown(made->menuAction(), row.shown);
    commandState_.follow(row.follows, made->menuAction());
    menus_[row.menu] = made;
    return made;
}

QMenu* MainWindow::menuOrNew(Menu id)
{
    if (QMenu* made = menu(id))
        return made;
    const auto rows = menuTable();
    return makeMenu(*std::ranges::find(rows, id, &MenuRow::menu));
}

void MainWindow::addCommandItem(const CommandRow& row)
{
    QMenu* in = menuOrNew(row.menu);
    if (row.lineAbove)
        in->addSeparator();
    QAction* item = in->addAction(commandText(row.caption));
    item->setStatusTip(commandText(row.hint));
    item->setShortcut(QKeySequence(QString::fromLatin1(row.keys), QKeySequence::PortableText));
    makeShown(item, row.shown);
    connect(item, &QAction::triggered, this, [this, command = row.command] { runCommand(command); });
    commandState_.follow(row.follows, item);
    commands_[row.command] = {&row, item};
}

// An item for each preset, numbered from 1; they wait for a document.
void MainWindow::addPresetItems(QMenu* in, std::span<const picture::FramePreset> presets)
{
    int n = 0;
    for (const picture::FramePreset& preset : presets) {
        QAction* item = in->addAction(sizeText(preset) + accessKey(++n));
        item->setEnabled(false);
        connect(item, &QAction::triggered, this, [this, preset] { runGuarded([=, this] { placePreset(preset); }); });
        commandState_.follow(Follows::ActiveDocument, item);
        presetItems_.push_back({preset, item});
    }
}

QAction* MainWindow::action(Command command) const
{
    const auto found = commands_.find(command);
    return found == commands_.end() ? nullptr : found->second.item;
}

QMenu* MainWindow::menu(Menu id) const
{
    const auto found = menus_.find(id);
    return found == menus_.end() ? nullptr : found->second;
}

QAction* MainWindow::presetItem(picture::FramePreset size) const
{
    const auto found = std::ranges::find_if(presetItems_, [size](const PresetEntry& entry) {
        return entry.size.width == size.width && entry.size.height == size.height;
    });
    return found == presetItems_.end() ? nullptr : found->item;
}

// --- the toolbar ------------------------------------------------------------------

void MainWindow::buildToolbar()
{
    toolbar_ = new QWidget;
    toolbar_->setFixedHeight(30);
    addCommandButtons();
    addZoomControls();
    addPresetButtons();
}

// Made left to right. A button whose command waits for a document starts
// disabled; the first command-state update sets it with its item.
void MainWindow::addCommandButtons()
{
    std::vector<const CommandRow*> rows;
    for (const CommandRow& row : commandTable())
        if (row.button)
            rows.push_back(&row);
    std::ranges::sort(rows, {}, [](const CommandRow* row) { return row->button->place.x(); });
    for (const CommandRow* row : rows) {
        auto* button = new SpeedButton(toolbar_, action(row->command));
        button->setGeometry(row->button->place);
        button->setToolTip(commandText(row->button->tip));
        button->setGlyph(glyph(row->button->glyph));
        if (row->follows != Follows::Nothing)
            button->setEnabled(false);
        toolbarButtons_[row->command] = button;
    }
}

void MainWindow::addZoomControls()
{
    auto* caption = new QLabel(QStringLiteral("ZOOM"), toolbar_);
    caption->setGeometry(152, 8, 32, 12);
    fitTextToWidth(caption);

    zoomText_ = new QLabel(toolbar_);
    zoomText_->setGeometry(188, 7, 37, 15);
    zoomText_->setAlignment(Qt::AlignCenter);
    zoomText_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    commandState_.showZoomIn(zoomText_);

    zoomSteps_ = new UpDown(toolbar_);
    zoomSteps_->setGeometry(224, 2, 17, 25);
    zoomSteps_->Min = 0;
    zoomSteps_->Max = 10000;
    zoomSteps_->Position = 5000;
    connect(zoomSteps_, &UpDown::Click, this, [this](UpDown::Button button) {
        runGuarded([=, this] {
            stepZoom(button == UpDown::Button::Next ? picture::ZoomDirection::Enlarge : picture::ZoomDirection::Reduce);
        });
    });
}

void MainWindow::addPresetButtons()
{
    QFont presetFont(text(fontname::msPGothic));
    presetFont.setPixelSize(presetCaptionPixels);
    for (const PresetButtonRow& row : presetButtonTable()) {
        auto* button = new SpeedButton(toolbar_, presetItem(picture::fullScreenPresets[row.preset]));
        button->setGeometry(row.place);
        button->setText(QString::fromLatin1(row.caption));
        button->setFont(presetFont);
        presetButtons_ << button;
    }
}

SpeedButton* MainWindow::toolbarButton(Command command) const
{
    const auto found = toolbarButtons_.find(command);
    return found == toolbarButtons_.end() ? nullptr : found->second;
}

// --- running commands -----------------------------------------------------------

void MainWindow::runCommand(Command command)
{
    const CommandRow& row = *commands_.at(command).row;
    runGuarded([&] { (this->*row.handler)(); });
}

void MainWindow::runGuarded(const std::function<void()>& command)
{
    QString message;
    try {
        command();
        return;
    } catch (const std::bad_alloc&) {
        message = userMessage(picture::messages::outOfMemory);
    } catch (const picture::Error& error) {
        message = userMessage(error);
        if (!error.reason().empty())  // for whoever reads the log; the box keeps to the user's words
            qWarning("%s (%s)", error.what(), error.reason().c_str());
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    }
    outside_.showError(this, QString::fromStdString(withFullStop(message.toStdString())));
}

// Hints reach the main window as status tips: from a highlighted menu item
// or title, or from the control under the mouse (the picture view).
bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        showHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// The pointer leaving the menu bar takes a title's hint away, unless a menu
// opened from the bar (which lets the pointer go before the menu shows, so
// this is looked at once the event is handled) or another control has put
// its own hint there meanwhile.
//
// Esc on a menu of the bar closes it and hands the keys to the bar, its title
// lit, where the arrow keys would go on choosing menus with none open: once
// the bar has the focus with no menu left, the keys go back to the document.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menuBar() && event->type() == QEvent::Leave)
        QTimer::singleShot(0, this, [this, shown = statusBar()->currentMessage()] {
            if (!QApplication::activePopupWidget() && statusBar()->currentMessage() == shown)
                showHint(QString());
        });
    if (watched->parent() == menuBar() && event->type() == QEvent::KeyPress)
        menuLeftWithEscape_ = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (watched == menuBar() && event->type() == QEvent::FocusIn && menuLeftWithEscape_ &&
        !QApplication::activePopupWidget()) {
        menuLeftWithEscape_ = false;
        // The bar takes the keys only after the menu has closed.
        QTimer::singleShot(0, this, &MainWindow::giveKeysBackToDocument);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::giveKeysBackToDocument()
{
    if (QApplication::activePopupWidget() || focusWidget() != menuBar())
        return;
    if (DocumentWindow* doc = activeDocument())
        doc->setFocus(Qt::PopupFocusReason);
    else
        menuBar()->clearFocus();
}

void MainWindow::showHint(const QString& hint)
{
    statusBar()->showMessage(hint);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        followActiveForm();
}

void MainWindow::followActiveForm()
{
    commandState_.activeFormIs(documentCount(), activeDocument());
}

void MainWindow::applyCommandRules()
{
    commandState_.applyRules(documentCount(), activeDocument());
}

// --- documents ----------------------------------------------------------------

DocumentWindow* MainWindow::activeDocument() const
{
    return qobject_cast<DocumentWindow*>(documentArea_->currentSubWindow());
}

int MainWindow::documentCount() const
{
    return int(documents().size());
}

QList<DocumentWindow*> MainWindow::documents() const
{
    QList<DocumentWindow*> open;
    const QList<QMdiSubWindow*> history = documentArea_->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (auto* doc = qobject_cast<DocumentWindow*>(*it))
            open << doc;
    }
    return open;
}

// The desktop's Close keys on the window's own menu include Ctrl+W on most
// desktops; File > 閉じる has it, and two items on one key would cancel each
// other. The window's menu keeps the rest (Ctrl+F4).
static void giveCloseKeyToTheFileMenu(QMdiSubWindow& doc)
{
    if (!doc.systemMenu())
        return;
    for (QAction* action : doc.systemMenu()->actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0)
            action->setShortcuts(keys);
    }
}

DocumentWindow* MainWindow::addDocument(std::optional<QString> file, const QString& untitledCaption)
{
    const QList<QMdiSubWindow*> earlier = documentArea_->subWindowList(QMdiArea::CreationOrder);
    auto* doc = new DocumentWindow(std::move(file), untitledCaption);
    documentArea_->addSubWindow(doc);
    giveCloseKeyToTheFileMenu(*doc);
    doc->show();
    doc->move(cascadePlace(earlier.isEmpty() ? nullptr : earlier.last(), doc));
    documentArea_->setActiveSubWindow(doc);
    return doc;
}

// Each new document goes down and right of the last one by the height of its
// title bar (where its client area starts), and back to the top left when
// it would reach past the area.
QPoint MainWindow::cascadePlace(const QMdiSubWindow* last, const QMdiSubWindow* next) const
{
    if (!last)
        return {0, 0};
    const int step = next->widget()->y();
    const QRect place(last->pos() + QPoint(step, step), next->size());
    if (!documentArea_->viewport()->rect().contains(place))
        return {0, 0};
    return place.topLeft();
}

void MainWindow::listDocumentsInWindowMenu()
{
    QMenu* windowMenu = menu(Menu::Window);
    for (QAction* entry : std::as_const(documentEntries_))
        windowMenu->removeAction(entry);
    qDeleteAll(documentEntries_);
    documentEntries_.clear();

    const QList<QMdiSubWindow*> windows = documentArea_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    documentEntries_ << windowMenu->addSeparator();
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        QAction* entry = windowMenu->addAction(numberedEntryCaption(++number, window->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(window == documentArea_->currentSubWindow());
        connect(entry, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(window)] {
            if (target)
                documentArea_->setActiveSubWindow(target);
        });
        documentEntries_ << entry;
    }
}

// --- files and windows ---------------------------------------------------------

// A document with no file, numbered from the documents open.
void MainWindow::newDocument()
{
    addDocument(std::nullopt, QStringLiteral("NONAME%1").arg(documentCount() + 1));
}

void MainWindow::closeActive()
{
    if (DocumentWindow* doc = activeDocument())
        doc->close();
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::cascade()
{
    documentArea_->cascadeSubWindows();
}

void MainWindow::tile()
{
    documentArea_->tileSubWindows();
}

// Lines the minimised documents up along the bottom of the client area,
// left to right, starting a new row above when one is full.
void MainWindow::arrangeIcons()
{
    const QSize area = documentArea_->viewport()->size();
    int x = 0;
    int bottom = area.height();
    int rowHeight = 0;
    for (QMdiSubWindow* window : documentArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > 0 && x + size.width() > area.width()) {
            bottom -= rowHeight;
            x = 0;
            rowHeight = 0;
        }
        window->move(x, bottom - size.height());
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}

// The least recently activated document goes first, the active one last.
void MainWindow::minimizeAll()
{
    const QList<DocumentWindow*> open = documents();
    for (qsizetype i = open.size() - 1; i >= 0; --i)
        open[i]->showMinimized();
}

void MainWindow::showHowToUse()
{
    showHelpText(QCoreApplication::translate("Help", "howto.txt"));
}

void MainWindow::showAboutPictrim()
{
    showHelpText(QCoreApplication::translate("Help", "readme.txt"));
}

// The desktop's viewer shows the help text; where it cannot be handed over,
// the program's own window does, so that Help always shows something.
void MainWindow::showHelpText(const QString& fileName)
{
    const ProcessLaunch launch = helpTextLaunch(fileName);
    const QString path = QDir(launch.workingDirectory).filePath(fileName);
    outside_.handToTextViewer(this, launch, [this, path] { runGuarded([&] { showTextFile(this, path); }); });
}

// The About box is one of the program's own forms: its taking the focus
// and giving it back are changes of the active form.
void MainWindow::showVersion()
{
    if (!aboutBox_)
        return;
    applyCommandRules();
    aboutBox_->exec();
    applyCommandRules();
}
