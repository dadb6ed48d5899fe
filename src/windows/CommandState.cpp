// TMainForm: the command state, which items and buttons are enabled and what
// the zoom text shows, following the active document.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>

#include "DocumentWindow.h"
#include "MainWindow.h"
#include "picture/Names.h"
#include "picture/Zoom.h"
#include "platform/SpeedButton.h"

// The command states are recomputed when the main window first becomes
// active and whenever a document is opened, activated or closed. The main
// window getting the focus back from a file dialog or a message box changes
// no form, so what a command set (Save As enabling the wallpaper items)
// stays until the next real change.
void TMainForm::followActiveForm()
{
    const ActiveForm now{MDIClient->currentSubWindow(), MDIChildCount()};
    if (activeForm_ && activeForm_->document == now.document && activeForm_->documents == now.documents)
        return;
    activeForm_ = now;
    UpdateMenuItems();
}

// Without a document only the commands that need one are turned off; the
// area, view, special copy and wallpaper items and the zoom text keep what
// they showed.
void TMainForm::UpdateMenuItems()
{
    const bool open = MDIChildCount() > 0;
    for (QAction* item : {FileCloseItem, FileSaveItem, FileSaveAsItem, CutItem, CopyItem})
        item->setEnabled(open);
    SaveBtn->setEnabled(open);
    CopyBtn->setEnabled(open);
    WindowArrangeItem->setEnabled(open);
    WindowMinimizeItem->setEnabled(open);
    TMDIChild* doc = ActiveMDIChild();
    if (!open || !doc)
        return;

    for (QAction* item : {A640, A800, A1024, A1152, A1280, B320, B400, B512, B576, B640})
        item->setEnabled(true);
    for (platform::SpeedButton* button : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5})
        button->setEnabled(true);
    mLarge->setEnabled(true);
    mSmall->setEnabled(true);
    mSCopy->menuAction()->setEnabled(true);

    if (picture::zoomIndicator(doc->Zoom()))
        ShowZoomIndicator(doc->Zoom());
    else
        StaticText1->clear();  // a window that never got a picture: both steps stay offered

    setWallpaperItems(picture::IsBitmapName(doc->windowTitle().toStdString()));
}

void TMainForm::ShowZoomIndicator(int zoom)
{
    const auto indicator = picture::zoomIndicator(zoom);
    if (!indicator)
        return;
    StaticText1->setText(QString::fromLatin1(indicator->text.data(), qsizetype(indicator->text.size())));
    mLarge->setEnabled(indicator->enlargeEnabled);
    mSmall->setEnabled(indicator->reduceEnabled);
}

void TMainForm::setWallpaperItems(bool enabled)
{
    mWP->setEnabled(enabled);
    mTile->setEnabled(enabled);
}
