// TMainForm: the clipboard commands.
#include "ChildWin.h"
#include "Main.h"

void TMainForm::CutItemClick() {}    // (hidden) Edit > Cut
void TMainForm::CopyItemClick() {}   // Edit > Copy: the framed pixels, or the whole picture
void TMainForm::PasteItemClick() {}  // Edit > Paste: a clipboard bitmap as a new "New Image" document
void TMainForm::mS1Click() {}        // Edit > Special copy > 4:3 picture to 5:4
void TMainForm::mS2Click() {}        // (hidden) Edit > Special copy > 5:4 picture to 4:3
