#include "ChildWin.h"

#include <QEvent>

namespace {

const char* const designCaption = "MDI 子ｳｨﾝﾄﾞｳ";
const char* const pictureHint =
    "範囲設定後、左ボタンドラッグで範囲移動、右ボタンを左右にドラッグで範囲のサイズ変更（縦横比固定）";

// A fixed frame with a system menu, minimise and close, and no maximise.
constexpr Qt::WindowFlags childFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

}  // namespace

TMDIChild::TMDIChild(QWidget* parent) : QMdiSubWindow(parent, childFlags), Image1(new PictureView)
{
    setAttribute(Qt::WA_DeleteOnClose);  // closing frees the window and its picture
    setWindowTitle(QString::fromUtf8(designCaption));
    Image1->setToolTip(QString::fromUtf8(pictureHint));
    Image1->setStatusTip(QString::fromUtf8(pictureHint));
    setWidget(Image1);
    Image1->showBitmap(&Picture);
    setClientSize(designClientSize.width(), designClientSize.height());
}

void TMDIChild::setPicture(picture::Bitmap&& bitmap)
{
    Picture = std::move(bitmap);
    Image1->showBitmap(&Picture);
}

QSize TMDIChild::clientSize() const
{
    return Image1->size();
}

void TMDIChild::setClientSize(int width, int height)
{
    Image1->setFixedSize(width, height);
    adjustSize();
}

// The frame's margins are only known inside the MDI area: the frame is
// fitted around the client area again once the window lands there.
bool TMDIChild::event(QEvent* event)
{
    const bool handled = QMdiSubWindow::event(event);
    if (event->type() == QEvent::ParentChange)
        adjustSize();
    return handled;
}
