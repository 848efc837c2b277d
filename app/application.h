#pragma once

#include <QApplication>
#include <QString>
#include <QTranslator>
#include <functional>
#include <string>
#include <string_view>

// The program file's name without its folder and from its first "." on, first letter upper
// case and the rest lower case: "Sample2d" for sample2d.
QString ApplicationTitle(const QString& programPath);

// The default error box's text: a full stop is added after a character above ".".
std::string WithFullStop(std::string_view message);

// The program's application object: its title, its fonts, Qt's translations and the default error
// box.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    // The one place where a failure that a command lets escape is caught: it is reported in the
    // default error box and the program goes on with the next event. The catch sits in the slot
    // itself, because an exception must not unwind through Qt's signal code: Qt is built without
    // exception support, so its frames would skip their clean-up on the way out.
    static std::function<void()> WithDefaultErrorBox(std::function<void()> command);

protected:
    bool event(QEvent* event) override;

private:
    void LoadQtTranslations();
    static void ShowDefaultError(std::string_view message);

    QTranslator qtTranslations_;
};
