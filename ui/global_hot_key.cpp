/*
 * Grabs F4 on the X11 root window through XCB so that a press in any program emits pressed(). The
 * constructor looks up F4's keycode in the keyboard mapping and grabs it under each lock-modifier
 * combination. Only after every grab succeeds does it store the connection and install itself as a
 * native event filter. The destructor releases those same combinations. If the display is not X11,
 * F4 has no keycode or a grab fails, no field is set and isActive() stays false.
 */
#include "ui/global_hot_key.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace hc::ui {

namespace {

constexpr xcb_keysym_t kF4 = 0xffc1;
// Num Lock and Caps Lock must not stop the key: it is taken with each of them.
constexpr std::uint16_t kLockMasks[] = { 0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 };

xcb_keycode_t keycodeOf(xcb_connection_t* c, xcb_keysym_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    // One request covers the whole keycode range; the reply is a flat table of keysyms_per_keycode
    // entries per keycode, so with per = 7 the third keycode's entries sit at 14 to 20.
    xcb_get_keyboard_mapping_reply_t* reply
        = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), std::uint8_t(count)), nullptr);
    if (!reply)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int per = reply->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    // The lowest keycode with the keysym in any column wins; 0 means none.
    for (int k = 0; k < count && !found; ++k)
        for (int i = 0; i < per; ++i)
            if (syms[k * per + i] == keysym) {
                found = xcb_keycode_t(first + k);
                break;
            }
    // XCB replies and errors are malloc-allocated and must be released with free.
    std::free(reply);
    return found;
}

} // namespace

GlobalHotKey::GlobalHotKey(QObject* parent)
    : QObject(parent)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    auto* c = x11->connection();
    const xcb_keycode_t keycode = keycodeOf(c, kF4);
    if (!keycode)
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    for (std::uint16_t mask : kLockMasks) {
        xcb_generic_error_t* error = xcb_request_check(
            c, xcb_grab_key_checked(c, 1, root, mask, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) {
            // Another program holds the key: no desktop-wide F4.
            std::free(error);
            // Ungrabbing under any modifier also releases the combinations grabbed earlier in this
            // loop.
            xcb_ungrab_key(c, keycode, root, XCB_MOD_MASK_ANY);
            xcb_flush(c);
            return;
        }
    }
    m_connection = c;
    m_root = root;
    m_keycode = keycode;
    // Installed last, so the filter only runs once isActive() is true.
    qGuiApp->installNativeEventFilter(this);
}

GlobalHotKey::~GlobalHotKey()
{
    // An inactive object grabbed nothing and installed no filter, so there is nothing to undo.
    if (!isActive())
        return;
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
    auto* c = static_cast<xcb_connection_t*>(m_connection);
    for (std::uint16_t mask : kLockMasks)
        xcb_ungrab_key(c, m_keycode, m_root, mask);
    xcb_flush(c);
}

bool GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // Masking with 0x7f clears the bit X sets on events sent by another client, so those key
    // presses count too.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    // Keys for the workstation's own windows reach its F4 shortcut; only the grabbed
    // key pressed in other programs arrives here, on the root window.
    if (key->detail != m_keycode || key->event != m_root)
        return false;
    emit pressed();
    return true;
}

} // namespace hc::ui
