// SPDX-License-Identifier: GPL-3.0-or-later

#include "solution_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSizeF>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cerrno>
#include <chrono>
#include <new>
#include <utility>

#include "app/application.h"
#include "app/cp1251.h"
#include "app/file_dialogs.h"
#include "app/local_file_name.h"
#include "app/message_boxes.h"
#include "app/report/report_page.h"
#include "app/report/report_preview.h"
#include "app/solution_view/last_calculation.h"
#include "app/terminal/command_line.h"
#include "file_io/failure_causes.h"
#include "file_io/same_file.h"
#include "sample_file/replacement_file.h"
#include "solution/shown_digits.h"
#include "solution/solution_document.h"
#include "stats/errors.h"
#include "stats/number_text.h"

namespace {

const char* const Title = "Ход решения";
const char* const NotCalculatedText = "Сначала нажмите Calculate";
const char* const SampleChangedText = "Выборка изменена после расчёта";
const char* const CalculatingText = "Считается…";
const char* const FirstCalculateText = "Сначала нажмите Calculate";
const char* const DigitsText = "Значащих цифр:";
const char* const ForecastText = "Прогноз:";
const char* const ForecastName = "Точка прогноза";
// In the order of SolutionWindow::ForecastKind.
const char* const ForecastKindTexts[] = {"xₚ = k·x̄, k =", "xₚ ="};
const char* const ForecastToolTip =
    "Точка прогноза: xₚ = k·x̄ с множителем k или само значение xₚ. Действует с Enter или "
    "с уходом из поля, пока программа открыта; главного окна не меняет.";
const QString FactorProblemText = QStringLiteral("Нужно число больше нуля, например %1");
const QString ValueProblemText = QStringLiteral("Нужно число, например %1");
const char* const ForecastProblemStyle =
    "QLineEdit { border: 2px solid #c00000; border-radius: 2px; padding: 0 1px; }";
// Wide enough for a value such as 123456,789 without scrolling.
constexpr int ForecastTextChars = 10;
const char* const KeysText =
    "Ctrl+O — открыть выборку, Ctrl+C — копировать всё, Ctrl+S — сохранить";
const char* const PrintReportText = "Печать отчёта…";
const char* const OpenSampleText = "Открыть выборку…";
const char* const OpeningText = "Читается файл выборки…";
const QString FileTitle = QStringLiteral("%1 — %2");
const char* const FirstFileName = "Ход решения";
const QString SampleFileText = QStringLiteral("это файл выборки «%1»");
const QString SaveFailedText = QStringLiteral("Не удалось сохранить ход решения в файл «%1»: %2");

// Room for the table of the 50 rows at the default digits and a page of steps.
constexpr QSize DesignedSize(780, 820);

// A solution worked out within this, as one of 50 rows is, comes with the window's first
// paint; a longer one after «Считается…».
constexpr std::chrono::milliseconds LongestWaitBeforeShown(50);

// A number as the student types it here, with the decimal mark of the cells.
QString ExampleNumber(const char* integer, const char* fraction) {
    return QString(integer) + DecimalMark() + fraction;
}

QString Paragraph(const QString& text) {
    return "<p>" + text.toHtmlEscaped() + "</p>";
}

// The note goes within the body, so that a saved HTML file stays a document.
QString WithNote(const std::string& html, const QString& note) {
    QString text = QString::fromStdString(html);
    if (!note.isEmpty())
        text.insert(text.indexOf("<body>") + int(qstrlen("<body>")), Paragraph(note));
    return text;
}

// Parsed on the GUI thread, where a document takes the application's palette and fonts: a job
// may still run while the application goes.
std::shared_ptr<QTextDocument> ViewDocument(const QString& html, const QFont& font) {
    auto document = std::make_shared<QTextDocument>();
    // A new document's page has no bounds, at which the view would lay it all out once before it
    // gives the page its own width; an empty page is laid out only at that width.
    document->setPageSize(QSizeF(0, 0));
    document->setDefaultFont(font);
    document->setHtml(html);
    return document;
}

// A typed extension of one of the file types names the type; any other name gets the chosen
// type's extension added.
std::pair<QString, const SolutionFileType*> WithExtension(const TypedFileChoice& choice) {
    const QString suffix = QFileInfo(choice.fileName).suffix().toLower();
    for (const SolutionFileType& type : SolutionFileTypes()) {
        if (suffix == type.extension) return {choice.fileName, &type};
    }
    const SolutionFileType& chosen = SolutionFileTypes()[choice.fileType];
    return {choice.fileName + "." + chosen.extension, &chosen};
}

// The file's name and why it was not written.
void ShowSaveFailure(const QString& fileName, const QString& cause) {
    TheMessageBoxes().ShowErrorMessage(SaveFailedText.arg(fileName, cause));
}

}  // namespace

SolutionWindow::SolutionWindow(QWidget* parent)
    : QWidget(parent),
      changedLine_(new QLabel(SampleChangedText, this)),
      busyLine_(new QLabel(CalculatingText, this)),
      commands_(new QHBoxLayout),
      digits_(new QSpinBox(this)),
      forecastKind_(new QComboBox(this)),
      forecastText_(new QLineEdit(this)),
      appliedForecastTexts_{ExampleNumber("1", "07"), QString()},
      view_(new QTextBrowser(this)),
      printReport_(new QAction(PrintReportText, this)),
      openSample_(new QAction(OpenSampleText, this)),
      rendering_(
          *this, [this](Rendered rendered) { ShowRendered(std::move(rendered)); },
          [this](const QString& failure) {
              busyLine_->hide();
              ShowHtml(Paragraph(failure));
          }),
      fileName_(FirstFileName) {
    setWindowFlags(Qt::Window);
    setWindowTitle(Title);
    setObjectName("SolutionWindow");
    // The program ends with its main window, whether this one is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    changedLine_->setObjectName("SampleChangedLine");
    changedLine_->setStyleSheet("QLabel { background: #fff2b3; padding: 4px; }");
    changedLine_->hide();
    busyLine_->setObjectName("CalculatingLine");
    busyLine_->setStyleSheet("QLabel { padding: 4px; }");
    busyLine_->hide();
    digits_->setObjectName("Digits");
    digits_->setRange(FewestShownDigits, MostShownDigits);
    digits_->setValue(DefaultShownDigits);
    view_->setObjectName("SolutionView");
    view_->setOpenLinks(false);
    // A part of the text can be selected and copied with the keyboard too.
    view_->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    printReport_->setObjectName("PrintReport");
    printReport_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    printReport_->setShortcutVisibleInContextMenu(true);
    addAction(printReport_);
    openSample_->setObjectName("OpenSample");
    openSample_->setShortcut(QKeySequence::Open);
    openSample_->setShortcutVisibleInContextMenu(true);
    addAction(openSample_);
    auto* openButton = new QPushButton(OpenSampleText, this);
    openButton->setObjectName("OpenSampleButton");
    connect(openButton, &QPushButton::clicked, openSample_, &QAction::trigger);
    auto* digitsLabel = new QLabel(DigitsText, this);
    digitsLabel->setBuddy(digits_);
    auto* bar = new QHBoxLayout;
    bar->addWidget(openButton);
    bar->addWidget(digitsLabel);
    bar->addWidget(digits_);
    bar->addStretch();
    // On a small or scaled screen the hint wraps rather than widen the window.
    auto* keysLabel = new QLabel(KeysText, this);
    keysLabel->setWordWrap(true);
    keysLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(keysLabel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(changedLine_);
    layout->addWidget(busyLine_);
    layout->addLayout(bar);
    layout->addLayout(CreateForecastField());
    layout->addWidget(view_, 1);
    layout->addLayout(commands_);
    digits_->installEventFilter(this);
    // The keys scroll the text from the start.
    view_->setFocus();
    ConnectHandlers();
}

// The view lets go of its document before the document goes. The forecast field loses
// its focus as the window goes, which must not apply its point to a window half gone.
SolutionWindow::~SolutionWindow() {
    disconnect(forecastText_, nullptr, this, nullptr);
    view_->setDocument(nullptr);
}

// The default point, xₚ = 1,07·x̄, at first; Tab reaches the field after the digits. A line of
// its own under the bar: beside the digits it would widen the window beyond a small screen.
QHBoxLayout* SolutionWindow::CreateForecastField() {
    auto* label = new QLabel(ForecastText, this);
    label->setBuddy(forecastKind_);
    label->setToolTip(ForecastToolTip);
    forecastKind_->setObjectName("ForecastKind");
    for (const char* text : ForecastKindTexts) forecastKind_->addItem(text);
    forecastText_->setObjectName("ForecastText");
    forecastText_->setText(appliedForecastTexts_[ForecastFactor]);
    forecastText_->setMaximumWidth(forecastText_->fontMetrics().averageCharWidth() *
                                   (ForecastTextChars + 2));
    forecastKind_->setToolTip(ForecastToolTip);
    for (QWidget* part :
         {static_cast<QWidget*>(forecastKind_), static_cast<QWidget*>(forecastText_)}) {
        part->setAccessibleName(ForecastName);
    }
    MarkForecastProblem(QString());
    setTabOrder(digits_, forecastKind_);
    setTabOrder(forecastKind_, forecastText_);
    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(forecastKind_);
    field->addWidget(forecastText_);
    field->addStretch();
    return field;
}

void SolutionWindow::ApplyForecast() {
    const auto kind = static_cast<ForecastKind>(forecastKind_->currentIndex());
    const std::string text = forecastText_->text().toStdString();
    ForecastPoint forecast;
    if (kind == ForecastFactor) {
        const std::optional<mpq_class> factor = ForecastFactorArgument(text);
        if (!factor) return MarkForecastProblem(FactorProblemText.arg(ExampleNumber("1", "07")));
        forecast.factor = *factor;
    } else {
        forecast.x = ForecastXArgument(text);
        if (!forecast.x) return MarkForecastProblem(ValueProblemText.arg(ExampleNumber("27", "5")));
    }
    appliedForecastTexts_[kind] = forecastText_->text();
    MarkForecastProblem(QString());
    emit forecastChosen(forecast);
}

// The kind's text applied last comes back and applies at once; a kind never applied waits for
// its number.
void SolutionWindow::ChooseForecastKind(int kind) {
    forecastText_->setText(appliedForecastTexts_[kind]);
    MarkForecastProblem(QString());
    forecastText_->setFocus();
    forecastText_->selectAll();
    if (!forecastText_->text().isEmpty()) ApplyForecast();
}

void SolutionWindow::MarkForecastProblem(const QString& problem) {
    forecastText_->setStyleSheet(problem.isEmpty() ? QString() : ForecastProblemStyle);
    forecastText_->setToolTip(problem.isEmpty() ? QString(ForecastToolTip)
                                                : problem + '\n' + ForecastToolTip);
    forecastText_->setAccessibleDescription(problem);
}

void SolutionWindow::ConnectHandlers() {
    connect(digits_, &QSpinBox::valueChanged, this, [this] {
        stale_ = true;
        Render();
    });
    connect(forecastKind_, &QComboBox::activated, this, &SolutionWindow::ChooseForecastKind);
    connect(forecastText_, &QLineEdit::editingFinished, this, &SolutionWindow::ApplyForecast);
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
            &SolutionWindow::CopySolution);
    // The solution's texts may run out of memory before the save's own box can tell.
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            Application::WithDefaultErrorBox([this] { SaveSolution(); }));
    connect(printReport_, &QAction::triggered, this, &SolutionWindow::PrintReport);
    connect(openSample_, &QAction::triggered, this,
            Application::WithDefaultErrorBox([this] { OpenSampleFile(); }));
    connect(view_, &QWidget::customContextMenuRequested, this, &SolutionWindow::ShowTextMenu);
}

void SolutionWindow::ShowCalculation(std::shared_ptr<const LastCalculation> calculation) {
    calculation_ = std::move(calculation);
    const bool fromFile = calculation_ && !calculation_->fileName.isEmpty();
    setWindowTitle(fromFile ? FileTitle.arg(Title, calculation_->fileName) : QString(Title));
    calculating_ = false;
    afterRendering_ = nullptr;
    stale_ = true;
    if (isVisible()) {
        Render();
    } else if (calculation_ && calculation_->solution) {
        // Worked out while the user reads the main window's results, for F3 to show at once.
        StartRendering();
    }
}

void SolutionWindow::ShowCalculating() {
    calculation_.reset();
    setWindowTitle(Title);
    calculating_ = true;
    rendering_.Cancel();
    afterRendering_ = nullptr;
    stale_ = true;
    if (isVisible()) Render();
}

void SolutionWindow::ShowSampleChanged(bool changed) {
    changedLine_->setVisible(changed);
}

void SolutionWindow::ShowOpening() {
    busyLine_->setText(OpeningText);
    busyLine_->show();
}

void SolutionWindow::ShowOpeningFailed() {
    busyLine_->setText(CalculatingText);
    busyLine_->setVisible(rendering_.Running());
}

void SolutionWindow::ShowSolving() {
    busyLine_->setText(CalculatingText);
    busyLine_->show();
}

void SolutionWindow::OpenSampleFile() {
    const QString proposed = ShownFileName(openedFileName_);
    const std::optional<QString> chosen = TheFileDialogs().OpenFileName(this, proposed);
    if (!chosen) return;
    // The proposal confirmed as it stands is the file proposed, whatever bytes its name has.
    if (*chosen != proposed) openedFileName_ = LocalFileName(*chosen);
    emit sampleFileChosen(openedFileName_);
}

void SolutionWindow::Show() {
    if (isHidden()) {
        Render();
        rendering_.DeliverWithin(LongestWaitBeforeShown);
        show();
    }
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void SolutionWindow::AddCommandButton(QAction& command) {
    if (commands_->isEmpty()) commands_->addStretch();
    auto* button = new QPushButton(command.text(), this);
    button->setObjectName(command.objectName() + "Button");
    connect(button, &QPushButton::clicked, &command, &QAction::trigger);
    commands_->addWidget(button);
}

QSize SolutionWindow::sizeHint() const {
    return DesignedSize;
}

void SolutionWindow::showEvent(QShowEvent* event) {
    Render();
    QWidget::showEvent(event);
    if (waiting_) ShowDocument(std::exchange(waiting_, nullptr));
}

// The digit box's editor would take Ctrl+C for its own digits.
bool SolutionWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // An ignored override leaves the key to the window's shortcut.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool SolutionWindow::RenderedIsCurrent() const {
    return calculation_ && rendered_ && rendered_->calculation == calculation_ &&
           rendered_->digits == digits_->value();
}

std::optional<SolutionTexts> SolutionWindow::Texts() const {
    if (!RenderedIsCurrent()) return std::nullopt;
    return SolutionTexts{rendered_->html, rendered_->plainText, [report = rendered_->report] {
                             if (!report) throw ReportNotCalculated(FirstCalculateText);
                             return ReportPage(*report).PdfBytes();
                         }};
}

// The texts of the solution are worked out away from the GUI thread; meanwhile the view keeps
// the same solution at the digits it had, or says «Считается…» for a new one.
void SolutionWindow::Render() {
    if (!stale_) return;
    stale_ = false;
    busyLine_->hide();
    busyLine_->setText(CalculatingText);
    if (calculating_) return ShowHtml(Paragraph(CalculatingText));
    if (!calculation_) return ShowHtml(Paragraph(NotCalculatedText));
    if (!calculation_->solution) return ShowHtml(Paragraph(calculation_->failure));
    if (RenderedIsCurrent()) {
        // Back at the digits shown last, while other digits were worked out.
        rendering_.Cancel();
        return ShowRendered(*std::move(rendered_));
    }
    if (!rendered_ || rendered_->calculation != calculation_) {
        ShowHtml(Paragraph(CalculatingText));
    }
    busyLine_->show();
    StartRendering();
}

void SolutionWindow::StartRendering() {
    const int digits = digits_->value();
    if (rendering_.Running() && renderingFor_ == std::pair(calculation_.get(), digits)) return;
    renderingFor_ = {calculation_.get(), digits};
    rendering_.Start([calculation = calculation_, digits] {
        const WorkedSolution& solution = *calculation->solution;
        const SolutionDocument document = BuildSolutionDocument(solution, digits, MostRowsShown);
        std::optional<ReportContent> report;
        if (solution.WindowFailure().empty()) {
            report = BuildReportContent(solution, SolvedPairs(*calculation), digits, QString());
        }
        QString html = WithNote(RenderHtml(document), calculation->note);
        QString plainText = QString::fromStdString(RenderPlainText(document));
        if (!calculation->note.isEmpty()) plainText.prepend(calculation->note + '\n');
        QString viewHtml = WithNote(RenderHtml(document, HtmlTables::InPieces), calculation->note);
        return Rendered{calculation,         digits,  std::move(html),  std::move(plainText),
                        std::move(viewHtml), nullptr, std::move(report)};
    });
}

void SolutionWindow::ShowRendered(Rendered rendered) {
    busyLine_->hide();
    if (isHidden()) {
        // Parsed once the window is shown, which renders again and finds these texts current.
        rendered_ = std::move(rendered);
        stale_ = true;
        if (const auto command = std::exchange(afterRendering_, nullptr)) (this->*command)();
        return;
    }
    if (!rendered.shown) rendered.shown = ViewDocument(rendered.viewHtml, view_->font());
    ShowDocument(rendered.shown);
    // The document shown before goes only once the view has let it go.
    rendered_ = std::move(rendered);
    if (const auto command = std::exchange(afterRendering_, nullptr)) (this->*command)();
}

bool SolutionWindow::DeferredUntilRendered(void (SolutionWindow::*command)()) {
    if (!rendering_.Running()) return false;
    afterRendering_ = command;
    return true;
}

// A short text, a line or two.
void SolutionWindow::ShowHtml(const QString& html) {
    ShowDocument(ViewDocument(html, view_->font()));
}

// The view keeps its place in the text, and its document lives while it shows it. A hidden view
// would lay the text out at a width it does not have and again once shown, so it takes its
// document when the window is shown.
void SolutionWindow::ShowDocument(std::shared_ptr<QTextDocument> document) {
    if (!isVisible()) {
        waiting_ = std::move(document);
        return;
    }
    waiting_.reset();
    if (shown_ == document) return;
    const int scrolled = view_->verticalScrollBar()->value();
    view_->setDocument(document.get());
    shown_ = std::move(document);
    view_->verticalScrollBar()->setValue(scrolled);
}

void SolutionWindow::CopySolution() {
    if (view_->textCursor().hasSelection()) {
        view_->copy();
        return;
    }
    if (DeferredUntilRendered(&SolutionWindow::CopySolution)) return;
    const std::optional<SolutionTexts> texts = Texts();
    if (!texts) return;
    auto* data = new QMimeData;
    data->setHtml(texts->html);
    data->setText(texts->plainText);
    QApplication::clipboard()->setMimeData(data);
}

// Only the main window's successful Calculate has a report; it opens once the solution's texts
// are worked out.
void SolutionWindow::PrintReport() {
    Application::WithDefaultErrorBox([this] {
        const bool calculated = calculation_ && calculation_->solution &&
                                calculation_->solution->WindowFailure().empty();
        if (!calculated) {
            TheMessageBoxes().ShowErrorMessage(FirstCalculateText);
        } else if (!DeferredUntilRendered(&SolutionWindow::PrintReport)) {
            OpenReportPreview(this, *rendered_->report);
        }
    })();
}

// The text's own menu (copy, select all) with the report after it.
void SolutionWindow::ShowTextMenu(const QPoint& position) {
    QMenu* menu = view_->createStandardContextMenu(position);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    menu->addAction(openSample_);
    menu->addAction(printReport_);
    menu->popup(view_->viewport()->mapToGlobal(position));
}

void SolutionWindow::SaveSolution() {
    if (DeferredUntilRendered(&SolutionWindow::SaveSolution)) return;
    const std::optional<SolutionTexts> texts = Texts();
    if (!texts) return;
    const std::optional<TypedFileChoice> choice =
        TheFileDialogs().SaveTypedFileName(this, fileName_, SolutionDialogFileTypes());
    if (!choice) return;
    const auto [fileName, fileType] = WithExtension(*choice);
    fileName_ = fileName;
    const std::string path = QFile::encodeName(fileName_).toStdString();
    if (const std::optional<std::string> sample = OverwrittenInput(keptFiles_(), path)) {
        ShowSaveFailure(fileName_, SampleFileText.arg(QFile::decodeName(sample->c_str())));
        return;
    }
    try {
        const QByteArray bytes = fileType->bytes(*texts);
        ReplaceFile(path, std::string_view(bytes.constData(), bytes.size()));
    } catch (const FileIoError& error) {
        ShowSaveFailure(fileName_, QString::fromStdString(RussianCause(error)));
    } catch (const Error& error) {
        ShowSaveFailure(fileName_, ErrorText(error));
    } catch (const std::bad_alloc&) {
        ShowSaveFailure(fileName_,
                        QString::fromStdString(RussianCause(FileIoError::FromErrno(ENOMEM, path))));
    }
}
