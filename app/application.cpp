// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"

#include <QEvent>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <new>

#include "app/cp1251.h"
#include "app/message_boxes.h"
#include "app/regional_settings.h"
#include "app/user_texts.h"
#include "sample_file/import_errors.h"
#include "stats/errors.h"

QString ApplicationTitle(const QString& programPath) {
    const QString name = QFileInfo(programPath).fileName().section('.', 0, 0);
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString WithFullStop(const QString& message) {
    if (!message.isEmpty() && message.back() > QChar('.')) return message + '.';
    return message;
}

std::string ElidedCellText(std::string_view text) {
    constexpr size_t ShownCharacters = 200;
    // "…" in Windows-1251.
    constexpr char Ellipsis = '\x85';
    if (text.size() <= ShownCharacters) return std::string(text);
    return std::string(text.substr(0, ShownCharacters)) + Ellipsis;
}

QString FieldTooLongText(const FieldTooLongError& error) {
    return QString(
               "Строка данных %1 содержит слишком длинное поле: в ячейке может быть не более "
               "%2 символов. Импорт остановлен на этой строке.")
        .arg(error.DataLine())
        .arg(error.Limit());
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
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
        } catch (const EConvertError& error) {
            // A cell may hold thousands of characters, more than a box can show.
            ShowDefaultError(ErrorText(EConvertError(ElidedCellText(error.Text()))));
        } catch (const FieldTooLongError& error) {
            TheMessageBoxes().ShowDefaultError(Title(), FieldTooLongText(error));
        } catch (const Error& error) {
            ShowDefaultError(ErrorText(error));
        } catch (const std::bad_alloc&) {
            ShowDefaultError(OutOfMemoryText);
        }
    };
}

bool Application::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) ReadDecimalMark();
    return QApplication::event(event);
}

QString Application::Title() {
    return ApplicationTitle(applicationFilePath());
}

void Application::ShowDefaultError(const QString& message) {
    TheMessageBoxes().ShowDefaultError(Title(), WithFullStop(message));
}
