// TMainForm: the selection frame presets, the zoom steps and the command state.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "ChildWin.h"
#include "Main.h"
#include "picture/Names.h"
#include "picture/Zoom.h"
#include "platform/SpeedButton.h"

namespace {

// A preset acts on the active document; with none open it does nothing.
void placePreset(const TMainForm& form, int32_t width, int32_t height)
{
    if (form.MDIChildCount() > 0)
        if (TMDIChild* doc = form.ActiveMDIChild())
            doc->SetPresetArea(width, height);
}

// The active document when at least one is open.
TMDIChild* activeDocument(const TMainForm& form)
{
    return form.MDIChildCount() < 1 ? nullptr : form.ActiveMDIChild();
}

}  // namespace

void TMainForm::A640Click() { placePreset(*this, 640, 480); }
void TMainForm::A800Click() { placePreset(*this, 800, 600); }
void TMainForm::A1024Click() { placePreset(*this, 1024, 768); }
void TMainForm::A1152Click() { placePreset(*this, 1152, 864); }
void TMainForm::A1280Click() { placePreset(*this, 1280, 1024); }  // also the toolbar's "1200"
void TMainForm::B320Click() { placePreset(*this, 320, 480); }
void TMainForm::B400Click() { placePreset(*this, 400, 600); }
void TMainForm::B512Click() { placePreset(*this, 512, 768); }
void TMainForm::B576Click() { placePreset(*this, 576, 864); }
void TMainForm::B640Click() { placePreset(*this, 640, 1024); }
void TMainForm::ScreenAreaClick(int32_t width, int32_t height) { placePreset(*this, width, height); }

// One zoom step on the active document: the up arrow enlarges, the down arrow
// reduces. A step that does not apply (at either end, or in a window that
// never got a picture) changes nothing, not even the zoom text.
void TMainForm::UpDown1Click(platform::UpDown::Button button)
{
    TMDIChild* doc = activeDocument(*this);
    if (!doc)
        return;
    const auto direction =
        button == platform::UpDown::Button::Next ? picture::ZoomDirection::Enlarge : picture::ZoomDirection::Reduce;
    const auto zoom = picture::zoomStep(doc->Frame.Zoom, direction);
    if (!zoom)
        return;
    doc->Frame.Zoom = *zoom;
    ShowZoomIndicator(*zoom);
    doc->fitClientToZoom();
}

void TMainForm::mLargeClick()
{
    UpDown1Click(platform::UpDown::Button::Next);
}

void TMainForm::mSmallClick()
{
    UpDown1Click(platform::UpDown::Button::Prev);
}

void TMainForm::FitSizeClick()
{
    if (TMDIChild* doc = activeDocument(*this))
        doc->fitClientToZoom();
}

// The commands enabled where they have a document to act on. Without a
// document only the commands that need one are turned off; the area, view,
// special copy and wallpaper items and the zoom text keep what they showed.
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

    if (picture::zoomIndicator(doc->Frame.Zoom))
        ShowZoomIndicator(doc->Frame.Zoom);
    else
        StaticText1->clear();  // a window that never got a picture: both steps stay offered

    const bool bitmapFile = picture::IsBitmapName(doc->windowTitle().toStdString());
    mWP->setEnabled(bitmapFile);
    mTile->setEnabled(bitmapFile);
}
