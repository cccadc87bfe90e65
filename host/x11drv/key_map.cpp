/*
 * Translates an X key symbol into a virtual key without state or server calls: function keys by
 * arithmetic, the others through a switch that folds left, right and keypad variants together,
 * except for the two Enter keys.
 */
#include "x11drv/key_map.h"

#include <X11/keysym.h>

#include "win/win.h"

namespace x11drv {

LONG VirtualKeyOf(unsigned long keysym)
{
    // Relies on both sets of codes running consecutively: XK_F3 gives VK_F1 + 2. The range check
    // keeps the unsigned subtraction from wrapping.
    if (keysym >= XK_F1 && keysym <= XK_F12)
        return VK_F1 + static_cast<LONG>(keysym - XK_F1);
    switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R:
        return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R:
        return VK_CTRL;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
        return VK_ALT;
    case XK_BackSpace:
        return VK_BACKSPACE;
    case XK_Tab:
        return VK_TAB;
    // X layouts usually send this symbol for Shift+Tab.
    case XK_ISO_Left_Tab:
        return VK_BACKTAB;
    case XK_Return:
        return VK_NEWLINE; // the main Enter key
    case XK_KP_Enter:
        return VK_ENTER; // the keypad's
    case XK_Escape:
        return VK_ESC;
    case XK_space:
        return VK_SPACE;
    case XK_Left:
        return VK_LEFT;
    case XK_Up:
        return VK_UP;
    case XK_Right:
        return VK_RIGHT;
    case XK_Down:
        return VK_DOWN;
    case XK_Home:
    case XK_KP_Home:
        return VK_HOME;
    case XK_End:
    case XK_KP_End:
        return VK_END;
    case XK_Prior:
    case XK_KP_Prior:
        return VK_PAGEUP;
    case XK_Next:
    case XK_KP_Next:
        return VK_PAGEDOWN;
    case XK_Delete:
    case XK_KP_Delete:
        return VK_DELETE;
    case XK_Menu:
        return VK_CONTEXTMENU;
    default:
        return 0;
    }
}

} // namespace x11drv
