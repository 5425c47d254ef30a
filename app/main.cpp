// Kiv: the main program.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("KIV"));
    w.setCentralWidget(new QLabel(QStringLiteral("KIV")));
    w.show();
    return app.exec();
}
