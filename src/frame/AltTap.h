#pragma once

// Recognises Alt pressed and released on its own, the key that moves to a
// window's menus (here the toolbar). Alt used as a modifier (Alt+Left), or
// with a mouse button, is not a tap.
class AltTap {
public:
    // Returns true for the release that completes a tap.
    bool keyPress(int key);
    bool keyRelease(int key);
    // Anything else that happened meanwhile (a click, a focus change).
    void interrupt() { m_armed = false; }

private:
    bool m_armed = false;
};
