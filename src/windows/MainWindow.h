#pragma once
// TMainForm: the MDI frame window. It carries every command of the program
// as a menu item (and, for some, a toolbar button sharing the item's
// action), the zoom controls, the status bar that shows hints, and the
// handlers of all commands. Its outside world (dialogs, error box, launched
// programs) comes in through Outside so tests can stand in for it.
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

#include "picture/Bitmap.h"
#include "picture/FramePresets.h"
#include "picture/StretchCopy.h"
#include "platform/FileDialog.h"
#include "platform/Outside.h"
#include "platform/UpDown.h"

class QAction;
class QImage;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QMdiSubWindow;
class QStatusBar;
class QWidget;
class ScreenMenus;
namespace platform {
class SpeedButton;
}
class TAboutBox;
class TMDIChild;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(platform::Outside outside, QWidget* parent = nullptr);
    ~TMainForm() override;

    // --- documents --------------------------------------------------------
    // The active document window; null when none is open.
    TMDIChild* ActiveMDIChild() const;
    int MDIChildCount() const;
    // The open document windows, the most recently activated first.
    QList<TMDIChild*> MDIChildren() const;
    // Creates a document window captioned name; it is shown and active on return.
    void NewChild(const QString& name);
    // A new picture in the document at 100 % (Open, Paste), the zoom text
    // and items with it.
    void showNewPicture(TMDIChild& doc, picture::Bitmap&& bitmap);
    // The document shown at the zoom, with the zoom text and items for it.
    void setZoom(TMDIChild& doc, int32_t zoom);
    QMdiArea* mdiArea() const { return MDIClient; }

    // The About box shown by Help > Version (created after this window).
    TAboutBox* AboutBox = nullptr;

    // --- the form's controls, in the order the form declares them ----------
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* FileNewItem = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* FileCloseItem = nullptr;
    QMenu* Window1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* N1 = nullptr;
    QAction* FileExitItem = nullptr;
    QAction* WindowCascadeItem = nullptr;
    QAction* WindowTileItem = nullptr;
    QAction* WindowArrangeItem = nullptr;
    QAction* HelpAboutItem = nullptr;
    platform::FileDialog OpenDialog;
    QAction* FileSaveItem = nullptr;
    QAction* FileSaveAsItem = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* CutItem = nullptr;
    QAction* CopyItem = nullptr;
    QAction* PasteItem = nullptr;
    QAction* WindowMinimizeItem = nullptr;
    QWidget* SpeedPanel = nullptr;
    platform::SpeedButton* OpenBtn = nullptr;
    platform::SpeedButton* SaveBtn = nullptr;
    platform::SpeedButton* CopyBtn = nullptr;
    platform::SpeedButton* PasteBtn = nullptr;
    platform::SpeedButton* ExitBtn = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* Label1 = nullptr;
    platform::SpeedButton* SpeedButton1 = nullptr;
    platform::SpeedButton* SpeedButton2 = nullptr;
    platform::SpeedButton* SpeedButton3 = nullptr;
    platform::SpeedButton* SpeedButton4 = nullptr;
    platform::UpDown* UpDown1 = nullptr;
    platform::SpeedButton* SpeedButton5 = nullptr;
    QLabel* StaticText1 = nullptr;  // the zoom text
    QAction* FitSize = nullptr;
    QMenu* Area = nullptr;
    QAction* A640 = nullptr;
    QAction* A800 = nullptr;
    QAction* A1024 = nullptr;
    QAction* A1152 = nullptr;
    QAction* A1280 = nullptr;
    platform::FileDialog SaveDialog;
    QMenu* mFullScreen = nullptr;
    QMenu* mHalf = nullptr;
    QAction* B320 = nullptr;
    QAction* B400 = nullptr;
    QAction* B512 = nullptr;
    QAction* B576 = nullptr;
    QAction* B640 = nullptr;
    QMenu* Show1 = nullptr;
    QAction* mLarge = nullptr;
    QAction* mWP = nullptr;
    QAction* N2 = nullptr;
    QAction* mTile = nullptr;
    QAction* mSmall = nullptr;
    QAction* mManual = nullptr;
    QAction* mPictrim = nullptr;
    QMenu* mSCopy = nullptr;
    QAction* mS1 = nullptr;
    QAction* mS2 = nullptr;
    // The Area menu's frames for the monitors connected now and for today's sizes.
    ScreenMenus* ScreenAreas = nullptr;

    // --- command state (MainCommandState.cpp) -------------------------------
    // The commands enabled where they have a document to act on.
    void UpdateMenuItems();
    // Sets the zoom text and mLarge/mSmall together for a Zoom of 100, 50 or 25.
    void ShowZoomIndicator(int zoom);
    // Both wallpaper items, which are offered for a document saved as a file.
    void setWallpaperItems(bool enabled);

    // Runs one command: an error it raises ends it and is shown in the
    // error box; the program goes on with whatever state it reached.
    void runGuarded(const std::function<void()>& command);

    // --- window commands, start-up and opening ------------------------------
    void FileNewItemClick();
    void FileOpenItemClick();
    void FileCloseItemClick();
    void FileExitItemClick();
    void WindowCascadeItemClick();
    void WindowTileItemClick();
    void WindowArrangeItemClick();
    void WindowMinimizeItemClick();
    void mManualClick();
    void mPictrimClick();
    void HelpAboutItemClick();

    // --- frame presets and zoom (MainArea.cpp) ------------------------------
    void A640Click();
    void A800Click();
    void A1024Click();
    void A1152Click();
    void A1280Click();
    void B320Click();
    void B400Click();
    void B512Click();
    void B576Click();
    void B640Click();
    void UpDown1Click(platform::UpDown::Button button);
    void mLargeClick();
    void mSmallClick();
    void FitSizeClick();

    // --- clipboard (MainClipboard.cpp) --------------------------------------
    void CutItemClick();
    void CopyItemClick();
    void PasteItemClick();
    void mS1Click();
    void mS2Click();

    // --- saving and wallpaper (MainSave.cpp) --------------------------------
    void FileSaveItemClick();
    void FileSaveAsItemClick();
    void mWPClick();
    void mTileClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void buildSpeedPanel();
    void wire(QAction* action, void (TMainForm::*handler)());
    void AppHint(const QString& hint);
    void FormDestroy();
    void listDocumentsInWindowMenu();
    QPoint cascadePlace(const QMdiSubWindow* last, const QMdiSubWindow* next) const;

    // --- command state (MainCommandState.cpp) -------------------------------
    void followActiveForm();

    // --- presets, clipboard and saving --------------------------------------
    void placePreset(const picture::FramePreset& preset);
    void putOnClipboard(const QImage& image);
    void copyAspect(picture::AspectConversion conversion);
    void setWallpaperOfActive(bool tiled);

    platform::Outside outside_;
    QMdiArea* MDIClient = nullptr;
    QList<QAction*> documentEntries_;  // the Window menu's list of open documents

    // The document that was current when the command states were last
    // recomputed, and how many were open; none before the first activation.
    struct ActiveForm {
        QPointer<QMdiSubWindow> document;
        int documents = 0;
    };
    std::optional<ActiveForm> activeForm_;
};
