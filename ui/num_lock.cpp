/*
 * Turns Num Lock on through the X keyboard extension of the program's X11 connection, leaving it
 * as it is when already locked.
 */
#include "ui/num_lock.h"

#include <QGuiApplication>

#if defined(HC_HAVE_X11)
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#undef Bool
#undef None
#undef Status
#include <QtGui/qguiapplication_platform.h>
#endif

namespace hc::ui {

void switchNumLockOn()
{
#if defined(HC_HAVE_X11)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    // Zero means no modifier is bound to Num Lock in the keymap, so there is nothing to lock.
    const unsigned int mask = XkbKeysymToModifiers(display, XK_Num_Lock);
    if (mask == 0)
        return;
    XkbStateRec state {};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != 0 || (state.locked_mods & mask) != 0)
        return;
    // Only the Num Lock bit is locked; XFlush sends the request at once.
    XkbLockModifiers(display, XkbUseCoreKbd, mask, mask);
    XFlush(display);
#endif
}

} // namespace hc::ui
