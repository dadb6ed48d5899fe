/*
 * Stacks two arrow buttons one above the other; each click calls step, which moves Position by one
 * within Min and Max and then emits Click.
 */
#include "platform/UpDown.h"

#include <QToolButton>

namespace platform {

namespace {

QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(makeArrow(this, Qt::UpArrow)), down_(makeArrow(this, Qt::DownArrow))
{
    connect(up_, &QToolButton::clicked, this, [this] { step(Button::Next); });
    connect(down_, &QToolButton::clicked, this, [this] { step(Button::Prev); });
}

void UpDown::step(Button button)
{
    const int next = Position + (button == Button::Next ? 1 : -1);
    // At Position 100 with Max 100, Next gives 101, so the method returns before Position or Click
    // change.
    if (next < Min || next > Max)
        return;
    Position = next;
    emit Click(button);
}

void UpDown::resizeEvent(QResizeEvent*)
{
    const int upper = height() / 2;
    up_->setGeometry(0, 0, width(), upper);
    // The lower button takes the odd pixel: at height 21 the upper gets 10 rows and the lower gets
    // 11.
    down_->setGeometry(0, upper, width(), height() - upper);
}

}  // namespace platform
