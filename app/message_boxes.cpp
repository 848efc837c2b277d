#include "message_boxes.h"

#include <QMessageBox>

namespace {

// Without a parent the box is centred on the screen and blocks every window of the program.
void ShowCriticalBox(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    // A message may repeat a cell's text, which is never markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

class DesktopMessageBoxes : public MessageBoxes {
public:
    void ShowErrorMessage(const QString& text) override { ShowCriticalBox("Error", text); }
    void ShowDefaultError(const QString& caption, const QString& text) override {
        ShowCriticalBox(caption, text);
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
