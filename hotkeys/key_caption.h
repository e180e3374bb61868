// What a key's button says: the key and its action, or, when another program
// holds the key, the action, that the key is taken and where to choose another.
#pragma once
#include "hotkeys/key_choice.h"

// keyName as the system names the key ("F1", "Ctrl+Alt+H"), action as the
// button names it ("隐藏窗口"); shared: what the key does when another action
// has it too ("隐藏/显示"), else null; taken: another program holds the key, so
// the button alone acts. A key with modifiers goes on a line of its own.
KeyText CaptionOfKey(ChosenKey key, const char* keyName, const char* action, const char* shared,
                     bool taken);
