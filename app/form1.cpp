#include "form1.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include "app/about_box.h"
#include "app/application.h"
#include "app/cp1251.h"
#include "app/file_dialogs.h"
#include "app/form3.h"
#include "app/menu_shortcut_filter.h"
#include "app/message_boxes.h"
#include "app/sample_grid.h"
#include "sample_file/sample_file.h"
#include "stats/diagram_data.h"
#include "ui_form1.h"

namespace {

constexpr int ClientWidth = 560;
constexpr int ClientHeight = 315;
constexpr int StatusBarHeight = 19;

const char* const StatusText =
    "Чтобы внести значения из Excel, скопируйте их в файл и импортируйте выборку (Файл -> "
    "Импорт)";
const char* const ExportFailedText = "Неправильно задан файл либо некорректно введены данные";
const char* const FirstExportName = "Двумерная выборка";

std::string LocalPath(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

// The save dialog's default extension: a name given without one gets ".txt".
QString WithTextExtension(const QString& fileName) {
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + ".txt" : fileName;
}

}  // namespace

TForm1::TForm1(TAboutBox& aboutBox, TForm3& form3)
    : ui(std::make_unique<Ui::TForm1>()),
      aboutBox_(aboutBox),
      form3_(form3),
      saveDialog1FileName_(FirstExportName) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    ui->N1->insertSeparator(ui->N2)->setObjectName("N4");
    SetUpStatusBar();
    FitResultLabels();
    setFixedSize(ClientWidth, ClientHeight + ui->MainMenu1->sizeHint().height());
    ConnectHandlers();
    // Every key in this window and in the diagram window goes to the menu's shortcuts first.
    qApp->installEventFilter(new MenuShortcutFilter(*ui->MainMenu1, {this, &form3_}, this));
    FormCreate();
    ui->StringGrid1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::ConnectHandlers() {
    connect(ui->StringGrid1, &SampleGrid::keyPress, this, &TForm1::StringGrid1KeyPress);
    connect(ui->ElPopupButton1, &QPushButton::clicked, this, &TForm1::ElPopupButton1Click);
    // Diagram and import let their failures escape to the default error box.
    connect(ui->ElPopupButton2, &QPushButton::clicked, this,
            Application::WithDefaultErrorBox([this] { ElPopupButton2Click(); }));
    connect(ui->N5, &QAction::triggered, this,
            Application::WithDefaultErrorBox([this] { N5Click(); }));
    connect(ui->Save1, &QAction::triggered, this, &TForm1::Save1Click);
    connect(ui->N2, &QAction::triggered, this, &TForm1::N2Click);
    connect(ui->N3, &QAction::triggered, this, &TForm1::N3Click);
}

void TForm1::SetUpStatusBar() {
    ui->StatusBar1->setFixedHeight(StatusBarHeight);
    auto* panel = new QLabel(StatusText, ui->StatusBar1);
    panel->setAlignment(Qt::AlignCenter);
    ui->StatusBar1->addWidget(panel, 1);
}

void TForm1::FitResultLabels() {
    for (QLabel* label : ui->centralwidget->findChildren<QLabel*>()) {
        if (label != ui->Label22 && label != ui->StaticText1) label->adjustSize();
    }
}

SampleGrid& TForm1::Grid() const {
    return *ui->StringGrid1;
}

QLabel& TForm1::ResultLabelOf(ResultLabel label) const {
    switch (label) {
        case ResultLabel::MeanX:
            return *ui->Label5;
        case ResultLabel::MeanY:
            return *ui->Label6;
        case ResultLabel::CovXY:
            return *ui->Label13;
        case ResultLabel::CorrXY:
            return *ui->Label14;
        case ResultLabel::A1:
            return *ui->Label1;
        case ResultLabel::A0:
            return *ui->Label2;
    }
    Q_UNREACHABLE();
}

void TForm1::ShowResult(ResultLabel label, const std::string& text) {
    QLabel& valueLabel = ResultLabelOf(label);
    valueLabel.setText(FromCp1251(text));
    valueLabel.adjustSize();
}

void TForm1::ShowError(const std::string& message) {
    TheMessageBoxes().ShowErrorMessage(FromCp1251(message));
}

void TForm1::SetDiagramEnabled(bool enabled) {
    ui->ElPopupButton2->setEnabled(enabled);
}

void TForm1::FormCreate() {
    SampleGrid& grid = *ui->StringGrid1;
    for (int row = 1; row <= SampleSize; ++row) grid.SetCell(0, row, "  " + std::to_string(row));
    grid.SetCell(0, 0, "  \xB9");
    grid.SetCell(1, 0, "         Xi");
    grid.SetCell(2, 0, "         Yi");
}

void TForm1::StringGrid1KeyPress(char& key) {
    if (key == '.') key = ',';
}

void TForm1::ElPopupButton1Click() {
    Calculate(ui->StringGrid1->Table(), calcState_, *this);
}

void TForm1::ElPopupButton2Click() {
    Diagram(ui->StringGrid1->Table(), calcState_, form3_);
}

void TForm1::N5Click() {
    const std::optional<QString> fileName =
        TheFileDialogs().OpenFileName(this, openDialog1FileName_);
    if (!fileName) return;
    openDialog1FileName_ = *fileName;
    SampleGrid& grid = *ui->StringGrid1;
    ReadSampleFile(LocalPath(*fileName), [&grid](int column, int row, std::string_view text) {
        grid.SetCell(column, row, std::string(text));
    });
}

void TForm1::Save1Click() {
    const std::optional<QString> fileName =
        TheFileDialogs().SaveFileName(this, saveDialog1FileName_);
    if (!fileName) {
        TheMessageBoxes().ShowErrorMessage(ExportFailedText);
        return;
    }
    saveDialog1FileName_ = WithTextExtension(*fileName);
    try {
        WriteSampleFile(LocalPath(saveDialog1FileName_), ui->StringGrid1->Table());
    } catch (const Error&) {
        TheMessageBoxes().ShowErrorMessage(ExportFailedText);
    }
}

void TForm1::N2Click() {
    close();
}

void TForm1::N3Click() {
    aboutBox_.exec();
}
