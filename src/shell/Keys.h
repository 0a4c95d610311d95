#pragma once
// Key codes as the entry screens think of them.
namespace kavro {

enum KeyCode : int { KeyTab = 9, KeyEnter = 13, KeyUp = 38, KeyDown = 40 };
enum ShiftState : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

// Tab with Shift alone is Up; Tab with any other shift state is Enter;
// every other key is returned as it is.
constexpr int TabKeyCode(int keyCode, int shift)
{
    if (keyCode != KeyTab) return keyCode;
    return shift == ShiftMask ? KeyUp : KeyEnter;
}

}  // namespace kavro
