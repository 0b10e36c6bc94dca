#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace hc::ui {

// F4 without modifiers taken for the whole desktop, so that a picture can be
// grabbed while another program has the focus. Works on an X11 display; elsewhere,
// or when another program holds the key, it stays silent and the workstation's own
// F4 shortcut still serves inside its windows.
class GlobalHotKey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit GlobalHotKey(QObject* parent = nullptr);
    ~GlobalHotKey() override;

    bool isActive() const { return m_keycode != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void pressed();

private:
    void* m_connection = nullptr;
    unsigned m_root = 0;
    unsigned char m_keycode = 0;
};

} // namespace hc::ui
