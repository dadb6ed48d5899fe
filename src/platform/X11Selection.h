#pragma once
// The X11 clipboard read as any other program reads it: over a connection of
// its own, so that it can be read off the interface thread, and never
// waiting long for an owner that stops answering.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ClipboardImage.h"

namespace platform {

class X11Selection {
public:
    // A connection to the named display (the program's own); nothing when it
    // cannot be made. Each wait for the owner ends after `patience` without
    // a word from it, or soon after `givenUp` turns true. A form of more
    // than `limit` bytes is refused.
    static std::unique_ptr<X11Selection> connect(const QByteArray& display, std::chrono::milliseconds patience,
                                                 uint64_t limit, const std::atomic<bool>& givenUp);
    ~X11Selection();
    X11Selection(const X11Selection&) = delete;
    X11Selection& operator=(const X11Selection&) = delete;

    // True when some program holds the clipboard.
    bool hasOwner();
    // The names of the forms (targets) the owner offers, in its order; an
    // empty list when it refuses to tell, nothing when it does not answer.
    std::optional<QStringList> offeredForms();
    // The bytes of one form: refused when the owner has no such form or it
    // is longer than the limit; unanswered when the owner stayed silent for
    // the patience or the wait was given up.
    OfferedForm fetch(const QString& form);

private:
    struct Connection;
    explicit X11Selection(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

}  // namespace platform
