#pragma once

#include <QApplication>
#include <QString>
#include <string>
#include <string_view>

// The program file's name without its folder and from its first "." on, first letter upper
// case and the rest lower case: "Sample2d" for sample2d.
QString ApplicationTitle(const QString& programPath);

// The default error box's text: a full stop is added after a character above ".".
std::string WithFullStop(std::string_view message);

// The one place where a failure that a command lets escape is caught: it is reported in the
// default error box and the program goes on with the next event.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;

private:
    void ShowDefaultError(std::string_view message);
};
