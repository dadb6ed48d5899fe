#include "Main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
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
#include <array>
#include <new>

#include "ChildWin.h"
#include "FrameReadoutLabel.h"
#include "ScreenMenus.h"
#include "about.h"
#include "picture/Error.h"
#include "picture/Names.h"
#include "picture/Zoom.h"
#include "platform/ErrorBox.h"
#include "platform/Fonts.h"
#include "platform/SpeedButton.h"
#include "platform/TextWindow.h"

namespace {

const char* const openFilter =
    "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)|*.BMP|JPEGﾌｧｲﾙ(*jpeg, *.jpg)|*.JPEG;*.JPG|"
    "すべての壁紙(*.bmp,*.jpeg.*.jpg)|*.BMP;*.JPEG;*.JPG|"
    "その他の画像(*.png;*.webp;*.tif;*.tiff;*.gif;*.heic;*.heif;*.avif;*.jfif;*.jpe;*.jxl)|"
    "*.PNG;*.WEBP;*.TIF;*.TIFF;*.GIF;*.HEIC;*.HEIF;*.AVIF;*.JFIF;*.JPE;*.JXL";
const char* const saveFilter = "ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)|*.bmp|JPEGﾌｧｲﾙ(*.jpg)|*.jpg|PNGﾌｧｲﾙ(*.png)|*.png";

// The open dialog starts on its "all wallpapers" entry.
constexpr int allWallpapersFilterIndex = 3;
// The form's font, and the smaller one of the preset buttons' captions.
constexpr int formFontPixels = 12;
constexpr int presetCaptionPixels = 11;

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

enum class Shown { Enabled, Disabled, Hidden };

QAction* addItem(QMenu* menu, const char* caption, const char* hint = "", Shown shown = Shown::Enabled)
{
    QAction* action = menu->addAction(text(caption));
    action->setStatusTip(text(hint));
    action->setEnabled(shown == Shown::Enabled);
    action->setVisible(shown != Shown::Hidden);
    return action;
}

QMenu* addMenu(QMenuBar* bar, const char* caption, const char* hint = "")
{
    QMenu* menu = bar->addMenu(text(caption));
    menu->menuAction()->setStatusTip(text(hint));
    return menu;
}

QMenu* addSubmenu(QMenu* parent, const char* caption, bool enabled = true)
{
    QMenu* menu = parent->addMenu(text(caption));
    menu->menuAction()->setEnabled(enabled);
    return menu;
}

// "W*H(&n)" for each preset, numbered from 1; disabled until a document is active.
template <size_t N>
void addPresetItems(QMenu* menu, const std::array<picture::FramePreset, N>& presets,
                    const std::array<QAction**, N>& items)
{
    for (size_t i = 0; i < N; ++i) {
        *items[i] = menu->addAction(QStringLiteral("%1*%2(&%3)").arg(presets[i].width).arg(presets[i].height).arg(i + 1));
        (*items[i])->setEnabled(false);
    }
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

// The caption an MDI window list shows for a document: its number as the
// access key, then its name with any "&" kept as written.
QString documentEntryCaption(int number, const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (number <= 9)
        return QStringLiteral("&%1 %2").arg(number).arg(escaped);
    return QStringLiteral("%1 %2").arg(number).arg(escaped);
}

}  // namespace

using namespace platform;

TMainForm::TMainForm(Outside outside, QWidget* parent)
    : QMainWindow(parent), outside_(std::move(outside)), MDIClient(new QMdiArea)
{
    Q_INIT_RESOURCE(pictrim);  // the glyphs and the icon live in a static library
    setWindowTitle(QStringLiteral("Pictrim"));
    // The Windows "Default" form font is the Japanese proportional Gothic.
    QFont formFont(text(fontname::msPGothic));
    formFont.setPixelSize(formFontPixels);
    setFont(formFont);

    OpenDialog.mode = FileDialog::Mode::Open;
    OpenDialog.filters = parseDialogFilter(text(openFilter));
    OpenDialog.FilterIndex = allWallpapersFilterIndex;
    SaveDialog.mode = FileDialog::Mode::Save;
    SaveDialog.filters = parseDialogFilter(text(saveFilter));
    SaveDialog.FilterIndex = picture::bitmapFilterIndex;

    buildMenus();
    buildSpeedPanel();

    MDIClient->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MDIClient->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(SpeedPanel);
    layout->addWidget(MDIClient, 1);
    setCentralWidget(client);

    StatusBar = statusBar();
    StatusBar->setFixedHeight(19);
    StatusBar->addPermanentWidget(new FrameReadoutLabel(MDIClient));

    // The command states follow the active document from here on.
    connect(MDIClient, &QMdiArea::subWindowActivated, this, &TMainForm::followActiveForm);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 3 / 4);
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::FormDestroy()
{
    // No command-state update may run against a window being torn down.
    disconnect(MDIClient, nullptr, this, nullptr);
}

void TMainForm::buildMenus()
{
    MainMenu1 = menuBar();

    File1 = addMenu(MainMenu1, "ﾌｧｲﾙ(&F)", "ﾌｧｲﾙ操作に関するｺﾏﾝﾄﾞ");
    FileNewItem = addItem(File1, "新規作成(&N)", "新規ﾌｧｲﾙの作成", Shown::Hidden);
    FileOpenItem = addItem(File1, "開く(&O)", "既存のﾌｧｲﾙを開く");
    FileCloseItem = addItem(File1, "閉じる(&C)", "ﾌｧｲﾙを閉じる");
    FileSaveItem = addItem(File1, "上書き保存(&S)", "ﾌｧｲﾙを保存する");
    FileSaveAsItem = addItem(File1, "名前を付けて保存(&A)...", "ﾌｧｲﾙに別の名前を付けて保存");
    N1 = File1->addSeparator();
    mWP = addItem(File1, "壁紙に設定：中央(&W)", "", Shown::Disabled);
    mTile = addItem(File1, "壁紙に設定：タイル(&T)", "", Shown::Disabled);
    N2 = File1->addSeparator();
    FileExitItem = addItem(File1, "終了(&X)", "ｱﾌﾟﾘｹｰｼｮﾝの終了");

    Edit1 = addMenu(MainMenu1, "編集(&E)");
    CutItem = addItem(Edit1, "切り取り(&T)", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ切り取り", Shown::Hidden);
    CopyItem = addItem(Edit1, "ｺﾋﾟｰ(&C)", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ", Shown::Disabled);
    mSCopy = addSubmenu(Edit1, "特殊ｺﾋﾟｰ(&S)", false);
    mS1 = addItem(mSCopy, "横縦比４：３用画像を５：４用にコピー");
    mS2 = addItem(mSCopy, "横縦比５：４用画像を４：３用にコピー");
    mS2->setVisible(false);
    PasteItem = addItem(Edit1, "貼り付け(&P)", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞから貼り付け");

    Show1 = addMenu(MainMenu1, "表示(&V)");
    mLarge = addItem(Show1, "拡大(&L)", "", Shown::Disabled);
    mSmall = addItem(Show1, "縮小(&S)", "", Shown::Disabled);

    Area = addMenu(MainMenu1, "範囲指定(&A)");
    mFullScreen = addSubmenu(Area, "全画面ｻｲｽﾞ(&F)");
    addPresetItems(mFullScreen, picture::fullScreenPresets, {&A640, &A800, &A1024, &A1152, &A1280});
    mHalf = addSubmenu(Area, "画面２分割ｻｲｽﾞ(&H)");
    addPresetItems(mHalf, picture::halfScreenPresets, {&B320, &B400, &B512, &B576, &B640});
    ScreenAreas = new ScreenMenus(Area, A640, [this](picture::FramePreset size) {
        runGuarded([=, this] { placePreset(size); });
    });

    Window1 = addMenu(MainMenu1, "ｳｨﾝﾄﾞｳ(&W)", "ｳｨﾝﾄﾞｳ操作に関するｺﾏﾝﾄﾞ");
    FitSize = addItem(Window1, "画像の大きさに合わせる", "", Shown::Hidden);
    WindowCascadeItem = addItem(Window1, "重ねて表示(&C)", "ｳｨﾝﾄﾞｳを重なりあうように並べ直す", Shown::Hidden);
    WindowTileItem = addItem(Window1, "並べて表示(&T)", "ｳｨﾝﾄﾞｳを重ならないように並べ直す", Shown::Hidden);
    WindowArrangeItem = addItem(Window1, "ｱｲｺﾝの整列(&A)", "ｱｲｺﾝをｳｨﾝﾄﾞｳの下に並べ直す", Shown::Disabled);
    WindowMinimizeItem =
        addItem(Window1, "すべてをｱｲｺﾝ化(&M)", "すべてのｳｨﾝﾄﾞｳをｱｲｺﾝ状態にする", Shown::Disabled);
    connect(Window1, &QMenu::aboutToShow, this, &TMainForm::listDocumentsInWindowMenu);

    Help1 = addMenu(MainMenu1, "ﾍﾙﾌﾟ(&H)", "ﾄﾋﾟｯｸの検索");
    mManual = addItem(Help1, "使用方法(&H)");
    mPictrim = addItem(Help1, "Pictrimについて(&K)");
    HelpAboutItem = addItem(Help1, "ﾊﾞｰｼﾞｮﾝ情報(&A)");

    // A highlighted menu title shows its hint like a highlighted item does;
    // the pointer leaving the bar with no menu open takes it away again.
    connect(MainMenu1, &QMenuBar::hovered, this, [this](QAction* title) { AppHint(title->statusTip()); });
    MainMenu1->installEventFilter(this);
    for (QAction* title : MainMenu1->actions())
        if (QMenu* menu = title->menu())
            menu->installEventFilter(this);

    wire(FileNewItem, &TMainForm::FileNewItemClick);
    wire(FileOpenItem, &TMainForm::FileOpenItemClick);
    wire(FileCloseItem, &TMainForm::FileCloseItemClick);
    wire(FileSaveItem, &TMainForm::FileSaveItemClick);
    wire(FileSaveAsItem, &TMainForm::FileSaveAsItemClick);
    wire(mWP, &TMainForm::mWPClick);
    wire(mTile, &TMainForm::mTileClick);
    wire(FileExitItem, &TMainForm::FileExitItemClick);
    wire(CutItem, &TMainForm::CutItemClick);
    wire(CopyItem, &TMainForm::CopyItemClick);
    wire(mS1, &TMainForm::mS1Click);
    wire(mS2, &TMainForm::mS2Click);
    wire(PasteItem, &TMainForm::PasteItemClick);
    wire(mLarge, &TMainForm::mLargeClick);
    wire(mSmall, &TMainForm::mSmallClick);
    wire(A640, &TMainForm::A640Click);
    wire(A800, &TMainForm::A800Click);
    wire(A1024, &TMainForm::A1024Click);
    wire(A1152, &TMainForm::A1152Click);
    wire(A1280, &TMainForm::A1280Click);
    wire(B320, &TMainForm::B320Click);
    wire(B400, &TMainForm::B400Click);
    wire(B512, &TMainForm::B512Click);
    wire(B576, &TMainForm::B576Click);
    wire(B640, &TMainForm::B640Click);
    wire(FitSize, &TMainForm::FitSizeClick);
    wire(WindowCascadeItem, &TMainForm::WindowCascadeItemClick);
    wire(WindowTileItem, &TMainForm::WindowTileItemClick);
    wire(WindowArrangeItem, &TMainForm::WindowArrangeItemClick);
    wire(WindowMinimizeItem, &TMainForm::WindowMinimizeItemClick);
    wire(mManual, &TMainForm::mManualClick);
    wire(mPictrim, &TMainForm::mPictrimClick);
    wire(HelpAboutItem, &TMainForm::HelpAboutItemClick);
}

void TMainForm::buildSpeedPanel()
{
    SpeedPanel = new QWidget;
    SpeedPanel->setFixedHeight(30);

    auto commandButton = [this](QAction* command, QRect place, const char* tip, const char* glyphName) {
        auto* button = new SpeedButton(SpeedPanel, command);
        button->setGeometry(place);
        button->setToolTip(text(tip));
        button->setGlyph(glyph(glyphName));
        return button;
    };
    OpenBtn = commandButton(FileOpenItem, {7, 2, 25, 25}, "開く", "open");
    SaveBtn = commandButton(FileSaveItem, {31, 2, 25, 25}, "上書き保存", "save");
    CopyBtn = commandButton(CopyItem, {64, 2, 25, 25}, "ｺﾋﾟｰ", "copy");
    PasteBtn = commandButton(PasteItem, {88, 2, 25, 25}, "貼り付け", "paste");
    ExitBtn = commandButton(FileExitItem, {120, 2, 25, 25}, "終了", "exit");
    SaveBtn->setEnabled(false);  // until the first command-state update sets it with its menu item

    Label1 = new QLabel(QStringLiteral("ZOOM"), SpeedPanel);
    Label1->setGeometry(152, 8, 32, 12);
    fitTextToWidth(Label1);

    StaticText1 = new QLabel(SpeedPanel);
    StaticText1->setGeometry(188, 7, 37, 15);
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    UpDown1 = new UpDown(SpeedPanel);
    UpDown1->setGeometry(224, 2, 17, 25);
    UpDown1->Min = 0;
    UpDown1->Max = 10000;
    UpDown1->Position = 5000;
    connect(UpDown1, &UpDown::Click, this,
            [this](UpDown::Button button) { runGuarded([&] { UpDown1Click(button); }); });

    QFont presetFont(text(fontname::msPGothic));
    presetFont.setPixelSize(presetCaptionPixels);
    auto presetButton = [&](QAction* command, QRect place, const char* caption) {
        auto* button = new SpeedButton(SpeedPanel, command);
        button->setGeometry(place);
        button->setText(QString::fromLatin1(caption));
        button->setFont(presetFont);
        return button;
    };
    SpeedButton1 = presetButton(A640, {248, 2, 25, 25}, "640");
    SpeedButton2 = presetButton(A800, {272, 2, 25, 25}, "800");
    SpeedButton3 = presetButton(A1024, {296, 2, 29, 25}, "1024");
    SpeedButton4 = presetButton(A1152, {324, 2, 29, 25}, "1152");
    SpeedButton5 = presetButton(A1280, {352, 2, 29, 25}, "1200");
}

void TMainForm::wire(QAction* action, void (TMainForm::*handler)())
{
    connect(action, &QAction::triggered, this, [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
}

void TMainForm::runGuarded(const std::function<void()>& command)
{
    std::string message;
    try {
        command();
        return;
    } catch (const std::bad_alloc&) {
        message = picture::messages::outOfMemory;
    } catch (const picture::Error& error) {
        message = error.what();
        if (!error.reason().empty())  // for whoever reads the log; the box keeps to the user's words
            qWarning("%s (%s)", error.what(), error.reason().c_str());
    } catch (const std::exception& error) {
        message = error.what();
    }
    outside_.showError(this, QString::fromStdString(withFullStop(message)));
}

// Hints reach the main window as status tips: from a highlighted menu item
// or title, or from the control under the mouse (the picture view).
bool TMainForm::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        AppHint(static_cast<QStatusTipEvent*>(event)->tip());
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
bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MainMenu1 && event->type() == QEvent::Leave)
        QTimer::singleShot(0, this, [this, shown = StatusBar->currentMessage()] {
            if (!QApplication::activePopupWidget() && StatusBar->currentMessage() == shown)
                AppHint(QString());
        });
    if (watched->parent() == MainMenu1 && event->type() == QEvent::KeyPress)
        menuLeftWithEscape_ = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (watched == MainMenu1 && event->type() == QEvent::FocusIn && menuLeftWithEscape_ &&
        !QApplication::activePopupWidget()) {
        menuLeftWithEscape_ = false;
        // The bar takes the keys only after the menu has closed.
        QTimer::singleShot(0, this, &TMainForm::giveKeysBackToDocument);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::giveKeysBackToDocument()
{
    if (QApplication::activePopupWidget() || focusWidget() != MainMenu1)
        return;
    if (TMDIChild* doc = ActiveMDIChild())
        doc->setFocus(Qt::PopupFocusReason);
    else
        MainMenu1->clearFocus();
}

void TMainForm::AppHint(const QString& hint)
{
    StatusBar->showMessage(hint);
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        followActiveForm();
}

// --- documents ----------------------------------------------------------------

TMDIChild* TMainForm::ActiveMDIChild() const
{
    return qobject_cast<TMDIChild*>(MDIClient->currentSubWindow());
}

int TMainForm::MDIChildCount() const
{
    return int(MDIChildren().size());
}

QList<TMDIChild*> TMainForm::MDIChildren() const
{
    QList<TMDIChild*> documents;
    const QList<QMdiSubWindow*> history = MDIClient->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (auto* doc = qobject_cast<TMDIChild*>(*it))
            documents << doc;
    }
    return documents;
}

void TMainForm::NewChild(const QString& name)
{
    const QList<QMdiSubWindow*> earlier = MDIClient->subWindowList(QMdiArea::CreationOrder);
    auto* doc = new TMDIChild;
    MDIClient->addSubWindow(doc);
    doc->setWindowTitle(name);
    doc->show();
    doc->move(cascadePlace(earlier.isEmpty() ? nullptr : earlier.last(), doc));
    MDIClient->setActiveSubWindow(doc);
}

// Each new document goes down and right of the last one by the height of its
// title bar (where its client area starts), and back to the top left when
// it would reach past the area.
QPoint TMainForm::cascadePlace(const QMdiSubWindow* last, const QMdiSubWindow* next) const
{
    if (!last)
        return {0, 0};
    const int step = next->widget()->y();
    const QRect place(last->pos() + QPoint(step, step), next->size());
    if (!MDIClient->viewport()->rect().contains(place))
        return {0, 0};
    return place.topLeft();
}

void TMainForm::listDocumentsInWindowMenu()
{
    for (QAction* entry : std::as_const(documentEntries_))
        Window1->removeAction(entry);
    qDeleteAll(documentEntries_);
    documentEntries_.clear();

    const QList<QMdiSubWindow*> windows = MDIClient->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    documentEntries_ << Window1->addSeparator();
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        QAction* entry = Window1->addAction(documentEntryCaption(++number, window->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(window == MDIClient->currentSubWindow());
        connect(entry, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(window)] {
            if (target)
                MDIClient->setActiveSubWindow(target);
        });
        documentEntries_ << entry;
    }
}

// --- window commands, start-up and opening -------------------------------------

void TMainForm::FileNewItemClick()
{
    NewChild(QStringLiteral("NONAME%1").arg(MDIChildCount() + 1));
}

void TMainForm::FileCloseItemClick()
{
    if (TMDIChild* doc = ActiveMDIChild())
        doc->close();
}

void TMainForm::FileExitItemClick()
{
    close();
}

void TMainForm::WindowCascadeItemClick()
{
    MDIClient->cascadeSubWindows();
}

void TMainForm::WindowTileItemClick()
{
    MDIClient->tileSubWindows();
}

// Lines the minimised documents up along the bottom of the client area,
// left to right, starting a new row above when one is full.
void TMainForm::WindowArrangeItemClick()
{
    const QSize area = MDIClient->viewport()->size();
    int x = 0;
    int bottom = area.height();
    int rowHeight = 0;
    for (QMdiSubWindow* window : MDIClient->subWindowList(QMdiArea::CreationOrder)) {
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
void TMainForm::WindowMinimizeItemClick()
{
    const QList<TMDIChild*> documents = MDIChildren();
    for (qsizetype i = documents.size() - 1; i >= 0; --i)
        documents[i]->showMinimized();
}

void TMainForm::mManualClick()
{
    showHelpText(QStringLiteral("howto.txt"));
}

void TMainForm::mPictrimClick()
{
    showHelpText(QStringLiteral("readme.txt"));
}

// The desktop's viewer shows the help text; where it cannot be handed over,
// the program's own window does, so that Help always shows something.
void TMainForm::showHelpText(const QString& fileName)
{
    const ProcessLaunch launch = helpTextLaunch(fileName);
    const QString path = QDir(launch.workingDirectory).filePath(fileName);
    outside_.handToTextViewer(this, launch, [this, path] { runGuarded([&] { showTextFile(this, path); }); });
}

// The About box is one of the program's own forms: its taking the focus
// and giving it back are changes of the active form.
void TMainForm::HelpAboutItemClick()
{
    if (!AboutBox)
        return;
    UpdateMenuItems();
    AboutBox->exec();
    UpdateMenuItems();
}
