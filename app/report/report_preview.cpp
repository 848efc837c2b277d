// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_preview.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <optional>

#include "app/application.h"
#include "app/cp1251.h"
#include "app/message_boxes.h"
#include "app/report/report_page.h"

namespace {

// The field sits at the tool bar's end; every change repaints the preview.
void AddNameField(QPrintPreviewDialog& dialog, ReportPage& page) {
    auto* toolBar = dialog.findChild<QToolBar*>();
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    auto* field = new QLineEdit(toolBar);
    field->setObjectName("ReportName");
    field->setPlaceholderText("фамилия, группа");
    field->setClearButtonEnabled(true);
    // A line of the page; what does not fit is cut with "…" anyway.
    field->setMaxLength(200);
    // Room for a full name and a group.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance("Иванов Иван Иванович, гр. 000"));
    toolBar->addSeparator();
    toolBar->addWidget(new QLabel(" Выполнил: ", toolBar));
    toolBar->addWidget(field);
    QObject::connect(field, &QLineEdit::textChanged, preview,
                     [&page, preview](const QString& name) {
                         page.SetName(name.trimmed());
                         preview->updatePreview();
                     });
}

// Unchecked at each opening, as the report without the regression's page is the usual one.
void AddEconometricsBox(QPrintPreviewDialog& dialog, ReportPage& page) {
    auto* toolBar = dialog.findChild<QToolBar*>();
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    auto* box = new QCheckBox("Эконометрика", toolBar);
    box->setObjectName("ReportEconometrics");
    box->setToolTip(
        "Остатки, F- и t-критерии, ошибка аппроксимации, эластичность и прогноз на "
        "второй странице; прогноз на диаграмме");
    toolBar->addSeparator();
    toolBar->addWidget(box);
    QObject::connect(box, &QCheckBox::toggled, preview, [&page, preview](bool checked) {
        page.SetEconometrics(checked);
        preview->updatePreview();
    });
}

// Wide enough for the whole tool bar, the name field at its end, and tall enough for a readable
// page, as far as the screen has room.
void FitTheToolBar(QPrintPreviewDialog& dialog) {
    const QRect screen = dialog.screen()->availableGeometry();
    const int margins = 2 * dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin) + 16;
    const int width = dialog.findChild<QToolBar*>()->sizeHint().width() + margins;
    dialog.resize(std::min(std::max(width, dialog.sizeHint().width()), screen.width()),
                  std::max(dialog.sizeHint().height(), screen.height() * 3 / 4));
}

// Modal until closed; the page follows the name field.
void Preview(QWidget* parent, ReportPage& page) {
    QPrinter printer;
    ReportPage::SetUp(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle("Печать отчёта");
    AddNameField(dialog, page);
    AddEconometricsBox(dialog, page);
    FitTheToolBar(dialog);
    // Painting runs inside Qt's signal code, which no exception may cross.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     Application::WithDefaultErrorBox([&page, &printer] { page.Paint(printer); }));
    dialog.exec();
}

}  // namespace

void OpenReportPreview(QWidget* parent, ReportContent content) {
    ReportPage page(std::move(content));
    Preview(parent, page);
}
