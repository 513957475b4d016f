#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZIDEDUZOD");
    QLabel label("Zideduzod");
    label.show();
    if (qEnvironmentVariableIsSet("ZALP_QUIT_AFTER_START"))
        return 0;
    return app.exec();
}
