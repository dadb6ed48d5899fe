// TMainForm: the selection frame presets and the zoom steps.
#include "DocumentWindow.h"
#include "MainWindow.h"
#include "picture/Zoom.h"

namespace {

// The active document when at least one is open.
TMDIChild* activeDocument(const TMainForm& form)
{
    return form.MDIChildCount() < 1 ? nullptr : form.ActiveMDIChild();
}

}  // namespace

// A preset acts on the active document; with none open it does nothing.
void TMainForm::placePreset(const picture::FramePreset& preset)
{
    if (TMDIChild* doc = activeDocument(*this))
        doc->SetPresetArea(preset.width, preset.height);
}

void TMainForm::A640Click() { placePreset(picture::fullScreenPresets[0]); }
void TMainForm::A800Click() { placePreset(picture::fullScreenPresets[1]); }
void TMainForm::A1024Click() { placePreset(picture::fullScreenPresets[2]); }
void TMainForm::A1152Click() { placePreset(picture::fullScreenPresets[3]); }
void TMainForm::A1280Click() { placePreset(picture::fullScreenPresets[4]); }  // also the toolbar's "1200"
void TMainForm::B320Click() { placePreset(picture::halfScreenPresets[0]); }
void TMainForm::B400Click() { placePreset(picture::halfScreenPresets[1]); }
void TMainForm::B512Click() { placePreset(picture::halfScreenPresets[2]); }
void TMainForm::B576Click() { placePreset(picture::halfScreenPresets[3]); }
void TMainForm::B640Click() { placePreset(picture::halfScreenPresets[4]); }

void TMainForm::setZoom(TMDIChild& doc, int32_t zoom)
{
    doc.setZoom(zoom);
    ShowZoomIndicator(zoom);
}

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
    if (const auto zoom = picture::zoomStep(doc->Zoom(), direction))
        setZoom(*doc, *zoom);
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
