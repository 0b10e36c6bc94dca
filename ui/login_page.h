#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hc::app {
class ProgramSession;
class Settings;
}
namespace hc::records {
class ExamStore;
}

namespace hc::ui {

class ControlFactory;
class Prompter;

// What the login needs from the window around it.
class LoginHost {
public:
    virtual ~LoginHost() = default;
    virtual void setRecordTreeVisible(bool visible) = 0;
    virtual void clearRecordTree() = 0;
    virtual void fillRecordTree() = 0;
    // Enables pages 1 to 4 and shows page 1 "诊断".
    virtual void unlockPages() = 0;
    // A server's store was opened: the tree follows the other rooms.
    virtual void followServer() = 0;
};

// Page 0 "登录": choosing or creating the examination database, the optional login
// password, opening the database (with the upgrade of older files) and the page unlock.
class LoginPage : public QWidget {
    Q_OBJECT
public:
    LoginPage(const ControlFactory& factory, app::ProgramSession& session, Prompter& prompter, LoginHost& host,
              QWidget* parent = nullptr);

    // Sets the password and database boxes from the settings (window creation).
    void setUpFromSettings();

    bool isLoggedIn() const;
    QLineEdit* passwordBox() const { return m_password; }
    void focusPasswordBox();

    void newDatabase();
    void browseDatabase();
    void logIn();

    // The text the password box shows while no password is set.
    static QString noPasswordText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class OpenResult { Opened, Failed, Mismatched, DatabaseDamaged, CompanionDamaged, Declined };

    // Builds the text index of the search with a progress bar that can stop it.
    void buildSearchIndex();
    OpenResult openForUse(const QString& path);
    // Logs in to the server named in 服务器数据库编辑框; false when the user
    // is to go on with the local database instead (or stop: *stop).
    bool openServer(const QString& uri, bool* stop);
    void tidyAfterLogin();
    void explainCreateRefusal(const QString& path);
    bool passwordAccepted(const QString& entered) const;
    void unlockAgain(const QString& entered);
    void onPasswordEnter();
    void choosePassword();
    void showDatabasePath(const QString& path);
    void clearPasswordBox();

    app::ProgramSession& m_session;
    app::Settings& m_settings;
    records::ExamStore& m_store;
    Prompter& m_prompter;
    LoginHost& m_host;
    bool m_largeLayout;
    QString m_openPath;

    QLabel* m_passwordLabel;
    QLineEdit* m_password;
    QPushButton* m_login;
    QLabel* m_databaseLabel;
    QLineEdit* m_database;
    QPushButton* m_new;
    QPushButton* m_browse;
    QLabel* m_firstUse;
    QLabel* m_upgradePicture;
    QLabel* m_upgradeLabel;
    QLabel* m_serverLabel;
    QLineEdit* m_server;
};

} // namespace hc::ui
