// SPDX-License-Identifier: GPL-3.0-or-later

#include "about_box.h"

#include <QKeyEvent>
#include <QLabel>

#include "app/window_placement.h"
#include "ui_about_box.h"

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutBox>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // Labels size themselves to their text; "Comments:" keeps its width and wraps instead.
    for (QLabel* label : ui->Panel1->findChildren<QLabel*>()) {
        if (label != ui->Comments && label != ui->ProgramIcon) label->adjustSize();
    }
    connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::showEvent(QShowEvent* event) {
    CentreOnScreen(*this);
    ui->OKButton->setFocus();
    QDialog::showEvent(event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}
