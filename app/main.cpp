#include <QApplication>

#include "app/form3.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TForm3 form3;
    form3.show();
    return application.exec();
}
