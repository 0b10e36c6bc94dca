#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace hc::ui {

// "是否设置软件登录密码": offered after a new database is made while no password is set.
// Either no password, or the same text typed twice (compared as half-width characters
// with all spaces removed). Mismatching boxes are emptied without a message.
class PasswordChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordChoiceDialog(QWidget* parent = nullptr);

    // The password chosen on "确定" (possibly the empty text); nullopt for "不设登录密码"
    // or a window closed without a choice.
    const std::optional<QString>& chosenPassword() const { return m_chosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();

    QRadioButton* m_noPassword;
    QRadioButton* m_setPassword;
    QLineEdit* m_first;
    QLineEdit* m_second;
    QPushButton* m_ok;
    std::optional<QString> m_chosen;
};

} // namespace hc::ui
