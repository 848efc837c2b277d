// SPDX-License-Identifier: GPL-3.0-or-later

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
QString WithFullStop(const QString& message);

// A cell text as a box repeats it: the first 200 characters and "…" when it is longer.
std::string ElidedCellText(std::string_view text);

class FieldTooLongError;

// The box's text for an import that met a field longer than a cell may hold.
QString FieldTooLongText(const FieldTooLongError& error);

// The program's application object: its title, Qt's translations and the default error box.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    // The one place where a failure that a command lets escape is caught: it is reported in the
    // default error box, running out of memory in the "Out of memory." box, and the program goes
    // on with the next event. Every command runs through it, also those that catch their own
    // failures, because any of them may run out of memory. The catch sits in the slot itself,
    // because an exception must not unwind through Qt's signal code: Qt is built without
    // exception support, so its frames would skip their clean-up on the way out.
    static std::function<void()> WithDefaultErrorBox(std::function<void()> command);

protected:
    bool event(QEvent* event) override;

private:
    static QString Title();
    void LoadQtTranslations();
    static void ShowDefaultError(const QString& message);

    QTranslator qtTranslations_;
};
