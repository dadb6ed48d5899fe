/*
 * Turns a key press into a frame step: an arrow alone gives its direction, and an arrow with Shift
 * gives a tenfold step.
 */
#include "FrameKeys.h"

#include <QKeyEvent>

std::optional<FrameKey> frameKeyOf(const QKeyEvent& event)
{
    // The keypad's arrows count as arrows.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    // Ctrl, Alt or Meta, with or without Shift, rules the key out, so those keys stay free for
    // other uses.
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return std::nullopt;
    const bool tenfold = modifiers == Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_Left: return FrameKey{picture::ArrowKey::Left, tenfold};
    case Qt::Key_Right: return FrameKey{picture::ArrowKey::Right, tenfold};
    case Qt::Key_Up: return FrameKey{picture::ArrowKey::Up, tenfold};
    case Qt::Key_Down: return FrameKey{picture::ArrowKey::Down, tenfold};
    default: return std::nullopt;
    }
}
