// What a key's button says.
#include "hotkeys/key_caption.h"

namespace {

// Appends what fits and keeps the text ended; returns the new end.
char* Append(char* at, char* end, const char* part) {
    while (*part != '\0' && at + 1 < end) {
        *at++ = *part++;
    }
    *at = '\0';
    return at;
}

// Short enough for the key's name beside it on one line of the button.
constexpr char kTaken[] = " 被占用";

} // namespace

KeyCaption CaptionOfKey(const char* keyName, const char* action, bool taken) {
    KeyCaption caption;
    char* at = caption.text;
    char* end = caption.text + sizeof caption.text;
    *at = '\0';
    if (!taken) {
        at = Append(at, end, keyName);
        at = Append(at, end, " ");
        Append(at, end, action);
        return caption;
    }
    // Two lines: what the button still does, then why its key does not.
    at = Append(at, end, action);
    at = Append(at, end, "\r\n");
    at = Append(at, end, keyName);
    Append(at, end, kTaken);
    return caption;
}
