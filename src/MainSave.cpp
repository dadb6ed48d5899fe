// TMainForm: saving pictures and making them the desktop wallpaper.
#include "ChildWin.h"
#include "Main.h"

void TMainForm::FileSaveItemClick() {}    // File > Save
void TMainForm::FileSaveAsItemClick() {}  // File > Save As
void TMainForm::mWPClick() {}             // File > Wallpaper, centred
void TMainForm::mTileClick() {}           // File > Wallpaper, tiled
