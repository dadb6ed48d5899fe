#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName("Pictrim");
    QMainWindow frame;
    frame.setWindowTitle("Pictrim");
    frame.setCentralWidget(new QMdiArea);
    frame.show();
    return app.exec();
}
