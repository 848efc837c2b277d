// SPDX-License-Identifier: GPL-3.0-or-later

#include "form1.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <stdexcept>
#include <utility>

#include "app/about_box.h"
#include "app/application.h"
#include "app/cp1251.h"
#include "app/file_dialogs.h"
#include "app/form3.h"
#include "app/grid/sample_grid.h"
#include "app/grid/sample_import.h"
#include "app/local_file_name.h"
#include "app/menu_shortcut_filter.h"
#include "app/message_boxes.h"
#include "app/result_label_accessible.h"
#include "app/solution_view/solution_windows.h"
#include "app/user_texts.h"
#include "sample_file/sample_file.h"
#include "stats/diagram_data.h"
#include "stats/number_text.h"
#include "ui_form1.h"

namespace {

constexpr int ClientWidth = 560;
constexpr int ClientHeight = 315;
constexpr int StatusBarHeight = 19;

const char* const StatusText =
    "Чтобы внести значения из Excel, скопируйте их в файл и импортируйте выборку (Файл -> "
    "Импорт)";
const char* const FirstExportName = "Двумерная выборка";
const char* const PastedRowsText = "Вставлено строк: %1";
const char* const PastedRowsOfText = "Вставлено строк: %1 из %2";
const char* const GroupsJoinedText = "; убраны разделители разрядов";
// Long enough to read a line twice; the window's own text comes back afterwards.
constexpr int StatusMessageShownMs = 10000;

// The one local file that a drag carries, if it carries exactly one.
std::optional<std::string> DraggedFile(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1) return std::nullopt;
    return LocalFileOf(urls.front());
}

// The save dialog's default extension: a name given without one gets ".txt".
QString WithTextExtension(const QString& fileName) {
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + ".txt" : fileName;
}

}  // namespace

TForm1::TForm1(std::function<TAboutBox&()> aboutBox, TForm3& form3, const SampleCommands& commands)
    : ui(std::make_unique<Ui::TForm1>()),
      aboutBox_(std::move(aboutBox)),
      form3_(form3),
      commands_(commands),
      saveDialog1FileName_(FirstExportName) {
    ui->setupUi(this);
    history_ = std::make_unique<SampleHistory>(ui->StringGrid1->Cells());
    ui->StringGrid1->UseHistory(*history_);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    ui->N1->insertSeparator(ui->N2)->setObjectName("N4");
    SetUpStatusBar();
    FitResultLabels();
    FindValueLabels();
    NameResultLabels();
    solutionWindows_ = new SolutionWindows(
        *this, {[this] { return ui->StringGrid1->Table(); },
                [this](ResultLabel label) { return ResultLabelOf(label).text(); },
                [this] { return ResultBlock().translated(mapToGlobal(QPoint())); },
                [this] { return SampleFiles(); }});
    setAcceptDrops(true);
    setFixedSize(ClientWidth, ClientHeight + ui->MainMenu1->sizeHint().height());
    ConnectHandlers();
    // Every key in this window and in the diagram window goes to the menu's shortcuts first.
    qApp->installEventFilter(new MenuShortcutFilter(*ui->MainMenu1, {this, &form3_}, this));
    qApp->installEventFilter(this);
    FormCreate();
    ui->StringGrid1->setFocus();
}

// Hidden while the history still lives: hiding takes the focus from an open cell editor, which
// then writes its text once more, through the history.
TForm1::~TForm1() {
    hide();
}

void TForm1::ConnectHandlers() {
    connect(ui->StringGrid1, &SampleGrid::keyPress, this, &TForm1::StringGrid1KeyPress);
    connect(ui->StringGrid1, &SampleGrid::blockPasted, this, &TForm1::ShowPastedRows);
    // Diagram and import let their failures escape to the default error box; any command may run
    // out of memory.
    connect(ui->ElPopupButton1, &QPushButton::clicked, this,
            Application::WithDefaultErrorBox([this] { ElPopupButton1Click(); }));
    connect(ui->ElPopupButton2, &QPushButton::clicked, this,
            Application::WithDefaultErrorBox([this] { ElPopupButton2Click(); }));
    connect(ui->N5, &QAction::triggered, this,
            Application::WithDefaultErrorBox([this] { N5Click(); }));
    connect(ui->Save1, &QAction::triggered, this,
            Application::WithDefaultErrorBox([this] { Save1Click(); }));
    connect(ui->N2, &QAction::triggered, this,
            Application::WithDefaultErrorBox([this] { N2Click(); }));
    connect(ui->N3, &QAction::triggered, this,
            Application::WithDefaultErrorBox([this] { N3Click(); }));
    connect(ui->StringGrid1->model(), &QAbstractItemModel::dataChanged, this,
            &TForm1::SampleEdited);
    connect(solutionWindows_, &SolutionWindows::solved, this, &TForm1::ShowTooltips);
}

void TForm1::AddResultCommandKeys(QWidget& window) const {
    solutionWindows_->AddCommandKeys(window);
}

SolutionWindow* TForm1::Solution() const {
    return solutionWindows_->Solution();
}

CheckWindow* TForm1::Check() const {
    return solutionWindows_->Check();
}

// The frame with its title, in this window's coordinates.
QRect TForm1::ResultBlock() const {
    const QRect frame(ui->Bevel1->mapTo(this, QPoint()), ui->Bevel1->size());
    const QRect title(ui->StaticText1->mapTo(this, QPoint()), ui->StaticText1->size());
    return frame.united(title);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    if (!ResultBlock().contains(event->pos())) {
        QMainWindow::contextMenuEvent(event);
        return;
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    solutionWindows_->FillMenu(*menu);
    menu->popup(event->globalPos());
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

void TForm1::FindValueLabels() {
    for (size_t index = 0; index < ResultTable.size(); ++index) {
        valueLabels_[index] = ui->centralwidget->findChild<QLabel*>(ResultTable[index].valueLabel);
        if (!valueLabels_[index]) throw std::logic_error("a value label missing from the form");
    }
}

// A screen reader announces each value with its quantity.
void TForm1::NameResultLabels() {
    for (size_t index = 0; index < ResultTable.size(); ++index)
        ResultLabelAccessible::Name(*valueLabels_[index], ResultTable[index].quantity);
}

SampleGrid& TForm1::Grid() const {
    return *ui->StringGrid1;
}

QLabel& TForm1::ResultLabelOf(ResultLabel label) const {
    return *valueLabels_[ResultIndex(label)];
}

void TForm1::ShowResult(ResultLabel label, const std::string& text) {
    QLabel& valueLabel = ResultLabelOf(label);
    const QString oldText = valueLabel.text();
    valueLabel.setText(FromCp1251(text));
    valueLabel.adjustSize();
    shownDuringCalculate_[ResultIndex(label)] = true;
    // A named label does not tell a screen reader that its text changed.
    QAccessibleTextUpdateEvent changed(&valueLabel, 0, oldText, valueLabel.text());
    QAccessible::updateAccessibility(&changed);
}

// Once the box is closed, the cell that did not convert is where the user goes on.
void TForm1::ShowInputError(std::optional<SampleCell> cell) {
    TheMessageBoxes().ShowErrorMessage(InputErrorText);
    if (cell) ui->StringGrid1->SetCurrentCell(cell->column, cell->row);
}

void TForm1::SetDiagramEnabled(bool enabled) {
    ui->ElPopupButton2->setEnabled(enabled);
}

void TForm1::FormCreate() {
    SampleGrid& grid = *ui->StringGrid1;
    for (int row = 1; row <= SampleSize; ++row) grid.SetCell(0, row, "  " + std::to_string(row));
    grid.SetCell(0, 0, ToCp1251(u"  №"));
    grid.SetCell(1, 0, "         Xi");
    grid.SetCell(2, 0, "         Yi");
}

void TForm1::StringGrid1KeyPress(char& key) {
    if (key == '.') key = DecimalMark();
}

void TForm1::ElPopupButton1Click() {
    const SampleTable table = ui->StringGrid1->Table();
    shownDuringCalculate_.fill(false);
    commands_.calculate(table, calcState_, *this);
    // The Diagram button is enabled exactly after a successful Calculate.
    solutionWindows_->Calculated(table, ui->ElPopupButton2->isEnabled());
    ShowTooltips();
    if (ui->ElPopupButton2->isEnabled()) ShowCommandKeys();
}

// Each label that Calculate writes gets the new step as its tooltip, once the step is worked out;
// a label that a failure left unwritten keeps the value and the step it had.
void TForm1::ShowTooltips() {
    for (std::size_t index = 0; index < ResultTable.size(); ++index) {
        if (shownDuringCalculate_[index]) {
            valueLabels_[index]->setToolTip(solutionWindows_->Tooltip(ResultTable[index].label));
        }
    }
}

// The keys of the windows that explain and check the results, for as long as a paste's count
// stays or until the next key or click in this window.
void TForm1::ShowCommandKeys() {
    ui->StatusBar1->showMessage(SolutionWindows::CommandKeysLine(), StatusMessageShownMs);
}

// A key or a click in this window is the next action, which ends the keys' line. The override
// comes before a key that a shortcut takes, which then brings no key press.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress ||
         type == QEvent::MouseButtonPress) &&
        ui->StatusBar1->currentMessage() == SolutionWindows::CommandKeysLine()) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget && widget->window() == this) ui->StatusBar1->clearMessage();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::ElPopupButton2Click() {
    commands_.diagram(ui->StringGrid1->Table(), calcState_, form3_);
}

void TForm1::N5Click() {
    const QString proposed = ShownFileName(openDialog1FileName_);
    const std::optional<QString> fileName = TheFileDialogs().OpenFileName(this, proposed);
    if (!fileName) return;
    // The proposal confirmed as it stands is the file proposed, also when its name is no UTF-8
    // and shows with replacement characters.
    ImportFile(*fileName == proposed ? openDialog1FileName_ : LocalFileName(*fileName));
}

void TForm1::ImportFile(const std::string& fileName) {
    openDialog1FileName_ = fileName;
    SampleGrid& grid = *ui->StringGrid1;
    const SampleHistory::Step step(*history_);
    SampleImport(
        *this,
        [&grid](int column, int row, std::string_view text) {
            grid.SetCell(column, row, std::string(text));
        },
        commands_)
        .Read(fileName);
}

void TForm1::ImportFileLater(const std::string& fileName) {
    // The open dialog would have given the full name.
    const std::string fullName = FullFileName(fileName);
    QMetaObject::invokeMethod(
        this, Application::WithDefaultErrorBox([this, fullName] { ImportFile(fullName); }),
        Qt::QueuedConnection);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (DraggedFile(*event->mimeData())) event->acceptProposedAction();
}

// The import runs after the drop has been answered, so that a failure's box does not keep the
// program the file came from waiting.
void TForm1::dropEvent(QDropEvent* event) {
    const std::optional<std::string> fileName = DraggedFile(*event->mimeData());
    if (!fileName) return;
    event->acceptProposedAction();
    ImportFileLater(*fileName);
}

void TForm1::ShowPastedRows(int rows, qsizetype dataLines, bool groupsJoined) {
    QString text = dataLines > rows ? QString(PastedRowsOfText).arg(rows).arg(dataLines)
                                    : QString(PastedRowsText).arg(rows);
    if (groupsJoined) text += GroupsJoinedText;
    ui->StatusBar1->showMessage(text, StatusMessageShownMs);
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
        WriteSampleFile(LocalFileName(saveDialog1FileName_), ui->StringGrid1->Table());
        exportedFileName_ = LocalFileName(saveDialog1FileName_);
    } catch (const Error&) {
        TheMessageBoxes().ShowErrorMessage(ExportFailedText);
    }
}

void TForm1::N2Click() {
    close();
}

void TForm1::N3Click() {
    aboutBox_().exec();
}

void TForm1::SampleEdited() {
    solutionWindows_->SampleEdited();
}

std::vector<std::string> TForm1::SampleFiles() const {
    std::vector<std::string> files;
    for (const std::string& file : {openDialog1FileName_, exportedFileName_}) {
        if (!file.empty()) files.push_back(file);
    }
    return files;
}
