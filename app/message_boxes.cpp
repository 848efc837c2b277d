// SPDX-License-Identifier: GPL-3.0-or-later

#include "message_boxes.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A cell's text repeated in a box may be one long run without a space, which the box would cut
// at its edge: a zero-width space after every so many characters of a run lets it wrap.
QString WithLineBreakChances(const QString& text) {
    constexpr int LongestRun = 40;
    QString wrappable;
    int run = 0;
    for (const QChar character : text) {
        run = character.isSpace() ? 0 : run + 1;
        if (run > LongestRun) {
            wrappable += QChar(0x200B);
            run = 1;
        }
        wrappable += character;
    }
    return wrappable;
}

// Without a parent the box is centred on the screen and blocks every window of the program.
// `buttonText` replaces the platform's (translated) text of the one button unless empty.
void ShowCriticalBox(const QString& caption, const QString& text, const QString& buttonText) {
    QMessageBox box(QMessageBox::Critical, caption, WithLineBreakChances(text), QMessageBox::Ok);
    // A message may repeat a cell's text, which is never markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    if (!buttonText.isEmpty()) box.button(QMessageBox::Ok)->setText(buttonText);
    box.findChild<QDialogButtonBox*>()->setCenterButtons(true);
    box.exec();
}

// The error message box has its own texts, "Error" and "OK", in every language; the default
// error box is the platform's, with the platform's button.
class DesktopMessageBoxes : public MessageBoxes {
public:
    void ShowErrorMessage(const QString& text) override { ShowCriticalBox("Error", text, "OK"); }
    void ShowDefaultError(const QString& caption, const QString& text) override {
        ShowCriticalBox(caption, text, QString());
    }
};

DesktopMessageBoxes desktopBoxes;
MessageBoxes* currentBoxes = &desktopBoxes;

}  // namespace

MessageBoxes& TheMessageBoxes() {
    return *currentBoxes;
}

void ReplaceMessageBoxes(MessageBoxes* boxes) {
    currentBoxes = boxes ? boxes : &desktopBoxes;
}
