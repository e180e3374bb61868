// What a key's button says.
#include "hotkeys/key_caption.h"

KeyText CaptionOfKey(ChosenKey key, const char* keyName, const char* action, const char* shared,
                     bool taken) {
    // Taken: what the button still does, why its key does not, and where another
    // key is chosen (the window menu's item), on three lines. Shared: what the
    // button does, then the key and what it does for both buttons.
    const bool below = taken || shared != nullptr; // the action first, the key under it
    const char* const between = key.modifiers != 0 ? "\r\n" : " ";
    const char* const parts[] = {below ? action : keyName, below ? "\r\n" : between,
                                 below ? keyName : action,
                                 taken    ? " 被占用\r\n见选择按键"
                                 : shared ? between
                                          : "",
                                 taken || shared == nullptr ? "" : shared};
    return JoinText(parts, 5);
}
