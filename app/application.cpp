#include "application.h"

#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>

#include "app/cp1251.h"
#include "app/message_boxes.h"
#include "app/regional_settings.h"
#include "stats/errors.h"

QString ApplicationTitle(const QString& programPath) {
    const QString name = QFileInfo(programPath).fileName().section('.', 0, 0);
    return name.left(1).toUpper() + name.mid(1).toLower();
}

std::string WithFullStop(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text.push_back('.');
    return text;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The windows are laid out in pixels for these fonts; Liberation Sans has Arial's metrics
    // and stands closest to MS Sans Serif among the fonts a Linux desktop has.
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("Arial", "Liberation Sans");
    LoadQtTranslations();
}

// Qt's own dialogs (open, save) speak the user's language; the program's own texts are fixed
// and pass through no translator. A language without Qt's translations keeps Qt's English.
void Application::LoadQtTranslations() {
    if (qtTranslations_.load(QLocale(), "qtbase", "_",
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(&qtTranslations_);
    }
}

std::function<void()> Application::WithDefaultErrorBox(std::function<void()> command) {
    return [command = std::move(command)] {
        try {
            command();
        } catch (const Error& error) {
            ShowDefaultError(error.Message());
        }
    };
}

bool Application::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) ReadDecimalMark();
    return QApplication::event(event);
}

void Application::ShowDefaultError(std::string_view message) {
    TheMessageBoxes().ShowDefaultError(ApplicationTitle(applicationFilePath()),
                                       FromCp1251(WithFullStop(message)));
}
