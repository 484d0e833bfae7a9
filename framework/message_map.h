#pragma once

#include <windows.h>

#include <span>
#include <type_traits>

class CCmdTarget;

// Every handler is called through one signature: it receives the object whose message
// map held the entry and returns the message's result.
using MessageHandler = LRESULT (*)(CCmdTarget& target);

// One row of a message map. A window message matches on `message` alone; a WM_COMMAND
// row matches the command or control id and the notification code as well.
struct MessageMapEntry {
    UINT message;
    UINT code;
    UINT id;
    MessageHandler handler;
};

// A class's own rows in the order they are written, and the map of the class it derives
// from, which is searched when none of the rows matches.
struct MessageMap {
    const MessageMap* base;
    std::span<const MessageMapEntry> entries;
};

namespace message_map_detail {

template <typename Member>
struct MemberTraits;

template <typename Class, typename Result>
struct MemberTraits<Result (Class::*)()> {
    using Owner = Class;
    using Return = Result;
};

// Calls a parameterless member function on the object that owns the map. The cast is
// safe because a map is only searched for objects of its own class or a derived one.
template <auto Member>
LRESULT Invoke(CCmdTarget& target) {
    using Traits = MemberTraits<decltype(Member)>;
    auto& object = static_cast<typename Traits::Owner&>(target);
    if constexpr (std::is_void_v<typename Traits::Return>) {
        (object.*Member)();
        return 0;
    } else if constexpr (std::is_pointer_v<typename Traits::Return>) {
        return reinterpret_cast<LRESULT>((object.*Member)());
    } else {
        return static_cast<LRESULT>((object.*Member)());
    }
}

}  // namespace message_map_detail

// A row that sends a window message (WM_PAINT, WM_QUERYDRAGICON, ...) to `Handler`.
template <auto Handler>
constexpr MessageMapEntry MessageEntry(UINT message) {
    return {message, 0, 0, &message_map_detail::Invoke<Handler>};
}

// A row that sends a WM_COMMAND from command or control `id` with notification `code`
// to `Handler`. Menu and accelerator commands carry code 0, as does BN_CLICKED.
template <auto Handler>
constexpr MessageMapEntry CommandEntry(UINT id, UINT code = 0) {
    return {WM_COMMAND, code, id, &message_map_detail::Invoke<Handler>};
}

// The root of everything that has a message map: the application and every window.
class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Runs the first handler for the command along this object's map chain, the most
    // derived class's rows first. Returns whether one was found.
    virtual bool OnCmdMsg(UINT id, UINT code);

protected:
    virtual const MessageMap* GetMessageMap() const;

    // The first row for a window message (for WM_COMMAND: for that id and code) along the
    // map chain, or nullptr.
    const MessageMapEntry* FindEntry(UINT message, UINT code = 0, UINT id = 0) const;

    static const MessageMap messageMap;
};
