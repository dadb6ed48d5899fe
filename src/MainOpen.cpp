// TMainForm: File > Open.
#include "ChildWin.h"
#include "Main.h"

void TMainForm::FileOpenItemClick() {}  // File > Open: a BMP or JPEG file into a new document window
