// What a key's button says: the key and its action, or, when another program
// holds the key, the action and that the key is taken.
#pragma once

// UTF-8, as the program's texts are.
struct KeyCaption {
    char text[64];
};

// keyName as the user knows the key ("F1"), action as the button names it
// ("隐藏窗口"); taken: another program holds the key, so the button alone acts.
KeyCaption CaptionOfKey(const char* keyName, const char* action, bool taken);
