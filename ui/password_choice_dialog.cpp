/*
 * Builds a fixed-size dialog with two radio buttons, two password boxes and an OK button, and
 * decides on OK what chosenPassword() returns. A mouse press in either box checks the set-password
 * choice through the event filter; confirm either accepts with no password or compares both
 * entries after halfWidthWithoutSpaces.
 */
#include "ui/password_choice_dialog.h"

#include "ui/qt_text.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace hc::ui {

PasswordChoiceDialog::PasswordChoiceDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("是否设置软件登录密码"));
    setFixedSize(232, 132);

    m_noPassword = new QRadioButton(QStringLiteral("不设登录密码"), this);
    m_noPassword->setObjectName(QStringLiteral("不设登录密码单选框"));
    m_noPassword->setGeometry(12, 8, 104, 22);
    m_setPassword = new QRadioButton(QStringLiteral("我要设置密码"), this);
    m_setPassword->setObjectName(QStringLiteral("我要设置密码单选框"));
    m_setPassword->setGeometry(122, 8, 104, 22);

    auto* firstLabel = new QLabel(QStringLiteral("输入密码："), this);
    firstLabel->setGeometry(12, 38, 66, 22);
    m_first = new QLineEdit(this);
    m_first->setObjectName(QStringLiteral("新密码编辑框"));
    m_first->setGeometry(80, 37, 140, 24);
    auto* secondLabel = new QLabel(QStringLiteral("再次确认："), this);
    secondLabel->setGeometry(12, 68, 66, 22);
    m_second = new QLineEdit(this);
    m_second->setObjectName(QStringLiteral("新密码确认编辑框"));
    m_second->setGeometry(80, 67, 140, 24);
    for (QLineEdit* box : { m_first, m_second }) {
        box->setEchoMode(QLineEdit::Password);
        box->installEventFilter(this);
    }

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("确认登录密码按钮"));
    m_ok->setGeometry(80, 100, 72, 28);
    m_ok->setDefault(true);

    // No password is the starting choice and OK, the default button, has focus, so Enter at once
    // accepts with no password.
    m_noPassword->setChecked(true);
    m_ok->setFocus();

    // Choosing to set a password moves the focus to the first box.
    connect(m_setPassword, &QRadioButton::clicked, this, [this] { m_first->setFocus(); });
    connect(m_ok, &QPushButton::clicked, this, &PasswordChoiceDialog::confirm);
}

bool PasswordChoiceDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The press still goes on to the box; only the radio choice changes.
    if ((watched == m_first || watched == m_second) && event->type() == QEvent::MouseButtonPress)
        m_setPassword->setChecked(true);
    return QDialog::eventFilter(watched, event);
}

void PasswordChoiceDialog::confirm()
{
    // Resetting here also drops a password kept from an earlier confirm.
    if (m_noPassword->isChecked()) {
        m_chosen.reset();
        accept();
        return;
    }
    const QString first = halfWidthWithoutSpaces(m_first->text());
    const QString second = halfWidthWithoutSpaces(m_second->text());
    // Not accepted: the dialog stays open with the focus back in the first box.
    if (first != second) {
        m_first->clear();
        m_second->clear();
        m_first->setFocus();
        return;
    }
    // The normalised text is kept, not what was typed: e.g. " ab" and "ab" compare equal and "ab"
    // is chosen.
    m_chosen = first;
    accept();
}

} // namespace hc::ui
