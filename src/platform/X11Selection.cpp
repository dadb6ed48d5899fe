/*
 * Reads the CLIPBOARD selection over an xcb connection of its own, using a hidden input-only
 * window as the requestor. connect opens the connection and interns the fixed atoms once.
 * offeredForms and fetch then go through Connection::convert, which asks the owner to write a
 * target onto the window's property and waits for its notify. Every wait runs through awaitEvent,
 * which drops unwanted events and ends after the patience or once the shared givenUp flag turns
 * true. A value too large for one property arrives in pieces, which takeInPieces gathers under the
 * same byte limit.
 */
#include "platform/X11Selection.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks whether it was given up.
constexpr std::chrono::milliseconds givenUpCheck{50};

// xcb hands out replies and events as malloc'd memory, so Owned releases them with free.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Owned = std::unique_ptr<T, FreeReply>;
using Event = Owned<xcb_generic_event_t>;

// The top bit marks an event sent by another client, as an owner sends its selection notify, so it
// is masked off before types are compared.
uint8_t typeOf(const Event& event)
{
    return event->response_type & 0x7F;
}

}  // namespace

struct X11Selection::Connection {
    xcb_connection_t* xcb = nullptr;
    xcb_window_t window = XCB_NONE;
    xcb_atom_t clipboard = XCB_NONE;
    xcb_atom_t targets = XCB_NONE;
    xcb_atom_t incremental = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    std::chrono::milliseconds patience{};
    uint64_t limit = 0;
    // Points at the caller's flag, which must outlive this connection.
    const std::atomic<bool>* givenUp = nullptr;

    // xcb_connect returns a connection object even when it fails, so the early returns in connect
    // still disconnect here.
    ~Connection()
    {
        if (xcb)
            xcb_disconnect(xcb);
    }

    xcb_atom_t atom(const char* name)
    {
        // only_if_exists is 0, so a name the server does not know yet is created; XCB_NONE comes
        // back only when the request fails.
        Owned<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(xcb, xcb_intern_atom(xcb, 0, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : XCB_NONE;
    }

    // The next event `wanted` accepts, passing over all others; nothing once
    // the owner has been silent for the patience or the wait is given up.
    Event awaitEvent(const std::function<bool(const Event&)>& wanted)
    {
        // The deadline is set once per call, so each piece of a transfer, waited for in its own
        // call, gets a fresh patience.
        const Clock::time_point deadline = Clock::now() + patience;
        for (;;) {
            // Drains what xcb has already queued before sleeping, so an event that has arrived
            // never waits out a poll timeout.
            while (Event event{xcb_poll_for_event(xcb)}) {
                if (wanted(event))
                    return event;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (xcb_connection_has_error(xcb) || givenUp->load() || left.count() <= 0)
                return nullptr;
            // Sleeps until data arrives or for at most the check interval, so a given-up wait ends
            // soon even while the owner stays silent.
            pollfd readable{xcb_get_file_descriptor(xcb), POLLIN, 0};
            ::poll(&readable, 1, int(std::min(left, givenUpCheck).count()));
        }
    }

    struct Value {
        xcb_atom_t type = XCB_NONE;
        QByteArray bytes;
        bool whole = false;
    };

    // The property's whole value, deleted once read, which tells an owner
    // sending in pieces to send the next one.
    Value takeProperty()
    {
        // The 1 deletes the property once it is read; the length is counted in 4-byte units and
        // asks for as much as the server will give.
        Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            xcb, xcb_get_property(xcb, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4), nullptr));
        if (!reply)
            return {};
        const int length = xcb_get_property_value_length(reply.get());
        // bytes_after is nonzero when the value was longer than what came back, and such a value
        // counts as not whole.
        return {reply->type, QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length),
                reply->bytes_after == 0};
    }

    bool isNewValue(const Event& event) const
    {
        if (typeOf(event) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        // Only a new value on this window's own property counts; the deletions that takeProperty
        // itself causes are passed over.
        return notify->window == window && notify->atom == property && notify->state == XCB_PROPERTY_NEW_VALUE;
    }

    // The pieces an owner sends of a form too large for one property, each
    // a new value of the property, until an empty one.
    OfferedForm takeInPieces(uint64_t announced)
    {
        QByteArray bytes;
        // The announced size only sizes the reservation and is capped at the limit, so an inflated
        // announcement cannot force a large allocation.
        bytes.reserve(qsizetype(std::min(announced, limit)));
        for (;;) {
            // Each piece has its own wait, and silence between pieces ends the transfer as
            // unanswered.
            if (!awaitEvent([this](const Event& event) { return isNewValue(event); }))
                return {OfferedForm::Answer::Unanswered, {}};
            Value piece = takeProperty();
            if (!piece.whole)
                return {OfferedForm::Answer::Refused, {}};
            if (piece.bytes.isEmpty())
                return {OfferedForm::Answer::Given, bytes};
            // Sums in 64 bits: with a limit of 10 and 8 bytes held, a 3-byte piece makes 11 and
            // refuses the whole form.
            if (uint64_t(bytes.size()) + uint64_t(piece.bytes.size()) > limit)
                return {OfferedForm::Answer::Refused, {}};
            bytes += piece.bytes;
        }
    }

    OfferedForm convert(xcb_atom_t target)
    {
        // Clears any value still on the property, so what is read after the notify is not left
        // over from an earlier transfer.
        xcb_delete_property(xcb, window, property);
        xcb_convert_selection(xcb, window, clipboard, target, property, XCB_CURRENT_TIME);
        xcb_flush(xcb);
        // Only a notify addressed to this window ends the wait; any other is dropped.
        Event event = awaitEvent([this](const Event& e) {
            return typeOf(e) == XCB_SELECTION_NOTIFY &&
                   reinterpret_cast<const xcb_selection_notify_event_t*>(e.get())->requestor == window;
        });
        if (!event)
            return {OfferedForm::Answer::Unanswered, {}};
        // A notify that names no property is the owner refusing the target.
        if (reinterpret_cast<const xcb_selection_notify_event_t*>(event.get())->property == XCB_NONE)
            return {OfferedForm::Answer::Refused, {}};
        Value value = takeProperty();
        // The limit is checked here against a direct value; an INCR value holds only the announced
        // size, and the pieces are checked as they arrive.
        if (!value.whole || uint64_t(value.bytes.size()) > limit)
            return {OfferedForm::Answer::Refused, {}};
        // Reading the INCR value has already deleted the property, which tells the owner to start
        // sending pieces.
        if (value.type == incremental) {
            uint32_t announced = 0;
            // A value shorter than four bytes leaves the remaining bytes of announced at zero.
            std::memcpy(&announced, value.bytes.constData(), std::min<size_t>(sizeof announced, value.bytes.size()));
            return takeInPieces(announced);
        }
        return {OfferedForm::Answer::Given, value.bytes};
    }

    QStringList namesOf(const QByteArray& atomList)
    {
        std::vector<xcb_get_atom_name_cookie_t> asked;
        // Trailing bytes that do not make up a whole atom are ignored.
        for (qsizetype at = 0; at + qsizetype(sizeof(xcb_atom_t)) <= atomList.size(); at += sizeof(xcb_atom_t)) {
            xcb_atom_t atom = XCB_NONE;
            std::memcpy(&atom, atomList.constData() + at, sizeof atom);
            // Every name request is sent before any reply is awaited, so the list costs one round
            // trip rather than one per atom.
            asked.push_back(xcb_get_atom_name(xcb, atom));
        }
        QStringList names;
        for (xcb_get_atom_name_cookie_t cookie : asked) {
            Owned<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(xcb, cookie, nullptr));
            if (!reply)
                continue;
            const QString name = QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                                                     xcb_get_atom_name_name_length(reply.get()));
            // A duplicate keeps only its first place, so the owner's order is preserved.
            if (!names.contains(name))
                names.append(name);
        }
        return names;
    }
};

std::unique_ptr<X11Selection> X11Selection::connect(const QByteArray& display, std::chrono::milliseconds patience,
                                                    uint64_t limit, const std::atomic<bool>& givenUp)
{
    auto connection = std::make_unique<Connection>();
    int screenNumber = 0;
    connection->xcb = xcb_connect(display.constData(), &screenNumber);
    if (xcb_connection_has_error(connection->xcb))
        return nullptr;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection->xcb));
    // screenNumber holds the screen the display name chose; rem reaching 0 below means that screen
    // does not exist.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return nullptr;
    connection->window = xcb_generate_id(connection->xcb);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // A 1x1 input-only window on the screen's root, never mapped, that serves only as requestor
    // and property holder; property-change events are what let isNewValue see pieces arrive.
    xcb_create_window(connection->xcb, XCB_COPY_FROM_PARENT, connection->window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    connection->clipboard = connection->atom("CLIPBOARD");
    connection->targets = connection->atom("TARGETS");
    connection->incremental = connection->atom("INCR");
    connection->property = connection->atom("PICTRIM_CLIPBOARD");
    connection->patience = patience;
    connection->limit = limit;
    connection->givenUp = &givenUp;
    // Catches a connection that broke during the setup requests.
    if (xcb_connection_has_error(connection->xcb))
        return nullptr;
    return std::unique_ptr<X11Selection>(new X11Selection(std::move(connection)));
}

X11Selection::X11Selection(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

X11Selection::~X11Selection() = default;

bool X11Selection::hasOwner()
{
    Connection& c = *connection_;
    Owned<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c.xcb, xcb_get_selection_owner(c.xcb, c.clipboard), nullptr));
    // A missing reply counts as no owner.
    return reply && reply->owner != XCB_NONE;
}

std::optional<QStringList> X11Selection::offeredForms()
{
    OfferedForm reply = connection_->convert(connection_->targets);
    if (reply.answer == OfferedForm::Answer::Unanswered)
        return std::nullopt;
    // A refusal carries no bytes, so namesOf returns the empty list.
    return connection_->namesOf(reply.bytes);
}

OfferedForm X11Selection::fetch(const QString& form)
{
    const QByteArray name = form.toLatin1();
    // The form's name is interned on every call, so a name the server did not know is created
    // rather than rejected.
    return connection_->convert(connection_->atom(name.constData()));
}

}  // namespace platform
