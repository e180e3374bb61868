// What a key's button says.
#include "hotkeys/key_caption.h"

KeyText CaptionOfKey(ChosenKey key, const char* keyName, const char* action, bool taken) {
    // Taken: what the button still does, why its key does not, and where another
    // key is chosen (the window menu's item), on three lines.
    const char* const parts[] = {taken ? action : keyName,
                                 taken || key.modifiers != 0 ? "\r\n" : " ",
                                 taken ? keyName : action, taken ? " 被占用\r\n见选择按键" : ""};
    return JoinText(parts, 4);
}
