#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("泓澈超声工作站 V4.0"));
    window.resize(1024, 687);
    window.show();
    return app.exec();
}
