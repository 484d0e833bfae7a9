/*
 * Finds message-map rows by walking from the map of the object's own class to those of its bases,
 * and runs the handler found for a command. The virtual GetMessageMap picks where the walk starts;
 * the null base below ends it.
 */
#include "message_map.h"

const MessageMap CCmdTarget::messageMap{nullptr, {}};

const MessageMap* CCmdTarget::GetMessageMap() const { return &messageMap; }

const MessageMapEntry* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const {
    for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
        for (const MessageMapEntry& entry : map->entries) {
            if (entry.message != message) {
                continue;
            }
            if (message == WM_COMMAND && (entry.id != id || entry.code != code)) {
                continue;
            }
            return &entry;
        }
    }
    return nullptr;
}

bool CCmdTarget::OnCmdMsg(UINT id, UINT code) {
    const MessageMapEntry* entry = FindEntry(WM_COMMAND, code, id);
    if (entry == nullptr) {
        return false;
    }
    entry->handler(*this);
    return true;
}
