// TMainForm: the selection frame presets, the zoom steps and the command state.
#include "ChildWin.h"
#include "Main.h"

void TMainForm::A640Click() {}   // Area > 640*480: a centred 640 x 480 frame
void TMainForm::A800Click() {}   // Area > 800*600
void TMainForm::A1024Click() {}  // Area > 1024*768
void TMainForm::A1152Click() {}  // Area > 1152*864
void TMainForm::A1280Click() {}  // Area > 1280*1024 (also the toolbar's "1200")
void TMainForm::B320Click() {}   // Area > 320*480
void TMainForm::B400Click() {}   // Area > 400*600
void TMainForm::B512Click() {}   // Area > 512*768
void TMainForm::B576Click() {}   // Area > 576*864
void TMainForm::B640Click() {}   // Area > 640*1024

void TMainForm::UpDown1Click(platform::UpDown::Button) {}  // one zoom step on the active document
void TMainForm::mLargeClick() {}                           // View > Enlarge
void TMainForm::mSmallClick() {}                           // View > Reduce
void TMainForm::FitSizeClick() {}                          // (hidden) client size for the current Zoom

void TMainForm::UpdateMenuItems() {}  // command states for the active document, on every change of it
