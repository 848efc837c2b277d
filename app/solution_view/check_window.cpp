// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/solution_view/check_window.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cerrno>
#include <cmath>
#include <exception>
#include <functional>
#include <new>
#include <utility>

#include "app/application.h"
#include "app/cp1251.h"
#include "app/file_dialogs.h"
#include "app/message_boxes.h"
#include "check/answers.h"
#include "file_io/failure_causes.h"
#include "file_io/same_file.h"
#include "sample_file/replacement_file.h"
#include "stats/errors.h"
#include "stats/sample_table.h"

namespace {

const char* const Title = "Проверить решение";
const char* const NotCalculatedText = "Сначала нажмите Calculate";
const char* const CalculatingText = "Считается…";
const char* const HintText =
    "Впишите свои значения (запятая или точка, пробелы между разрядами, 4,3E4): каждое "
    "проверяется сразу. Ctrl+S — сохранить ответы, Ctrl+O — загрузить.";
const char* const RevealText = "Показать верное значение";
const char* const SaveText = "Сохранить…";
const char* const OpenText = "Открыть…";
const char* const FirstFileName = "Ответы";
const char* const ExactValueText = "верное значение: ";
const QString SaveFailedText = QStringLiteral("Не удалось сохранить ответы в файл «%1»: %2");
const QString SampleFileText = QStringLiteral("это файл выборки «%1»");
const QString OpenFailedText = QStringLiteral("Не удалось загрузить ответы из файла «%1»: %2");
const QString SkippedLinesText = QStringLiteral("В файле «%1» пропущены строки:\n%2");
const char* const CheckFaultText = "Ошибка программы при проверке: ";
// Longer than any number a student writes; keeps a saved line within the answers file's limit.
constexpr int MaxFieldLength = 100;
// The names' column at the window's narrowest, where the longest names wrap in three lines.
constexpr int TitleMinWidth = 130;
constexpr int FieldWidth = 120;
// A verdict stands under its name, a little to the right.
constexpr int VerdictIndent = 16;
// Room for every name on one line and a screenful of quantities.
constexpr QSize DesignedSize(640, 760);

std::string LocalPath(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

QString WithTextExtension(const QString& fileName) {
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + ".txt" : fileName;
}

struct Mark {
    const char* sign;
    const char* colour;
};

Mark MarkOf(Grade grade) {
    switch (grade) {
        case Grade::Right:
        case Grade::TableValue:
        case Grade::RightGivenRounding:
            return {"✓", "#1a7f37"};
        case Grade::TooCoarse:
        case Grade::AlmostRight:
            return {"≈", "#b35900"};
        case Grade::Wrong:
            return {"✗", "#c62828"};
        case Grade::NotANumber:
        case Grade::NotUnderstood:
            break;
    }
    return {"?", "#6b6b6b"};
}

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A file's failure by its Russian cause, any other by its message.
QString CauseText(const Error& error) {
    const auto* fileError = dynamic_cast<const FileIoError*>(&error);
    return fileError ? Q(RussianCause(*fileError)) : ErrorText(error);
}
// The item's symbol for a sample of n pairs in bold, its Russian name after it.
QString TitleText(const CheckItem& item, std::size_t n) {
    // The symbol stays whole: «t_кр(0,05; 48)» breaks nowhere.
    return QString("<b>%1</b>&nbsp;&nbsp; <span style='color:#555555'>%2</span>")
        .arg(Q(ItemSymbol(item, n)).toHtmlEscaped().replace(' ', "&nbsp;"),
             Q(item.title).toHtmlEscaped());
}

// A quantity's symbol in bold and its Russian name after it, in one label that wraps the name
// where the form is narrow. It asks for the width of one line: a wrapping label's own size hint
// would wrap it even where the form has room, and leave that room empty.
class ItemTitle : public QLabel {
public:
    ItemTitle(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

    QSize sizeHint() const override {
        QTextDocument line;
        line.setDocumentMargin(0);
        line.setDefaultFont(font());
        line.setHtml(text());
        const int width = int(std::ceil(line.idealWidth()));
        return {width, heightForWidth(width)};
    }
};

// The default error box catches the failures a command reports; a fault of the check itself is
// told there too, as no exception may unwind through Qt's signal code.
std::function<void()> Guarded(std::function<void()> handler) {
    return Application::WithDefaultErrorBox([handler = std::move(handler)] {
        try {
            handler();
        } catch (const Error&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& fault) {
            throw Error(std::string(CheckFaultText) + fault.what());
        } catch (...) {
            throw Error(std::string(CheckFaultText) + "неизвестная ошибка");
        }
    });
}

}  // namespace

CheckWindow::CheckWindow(QWidget* parent)
    : QWidget(parent),
      pages_(new QStackedWidget(this)),
      notCalculated_(new QLabel(pages_)),
      summary_(new QLabel(this)),
      reveal_(new QPushButton(RevealText, this)),
      save_(new QPushButton(SaveText, this)),
      open_(new QPushButton(OpenText, this)),
      fileName_(FirstFileName) {
    setWindowFlags(Qt::Window);
    setWindowTitle(Title);
    setObjectName("CheckWindow");
    // The program ends with its main window, whether this one is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    summary_->setObjectName("Summary");
    summary_->setStyleSheet("QLabel { font-weight: bold; padding: 4px; }");
    reveal_->setObjectName("Reveal");
    save_->setObjectName("Save");
    open_->setObjectName("Open");

    notCalculated_->setObjectName("NotCalculated");
    notCalculated_->setAlignment(Qt::AlignCenter);
    pages_->addWidget(notCalculated_);
    pages_->addWidget(CreateForm());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(reveal_);
    buttons->addStretch();
    buttons->addWidget(open_);
    buttons->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    ShowSolution(nullptr);
    ConnectHandlers();
}

CheckWindow::~CheckWindow() = default;

// The intro above the fields, wrapping to the window's width; the fields scroll below it.
QWidget* CheckWindow::CreateForm() {
    auto* page = new QWidget;
    auto* hint = new QLabel(HintText, page);
    hint->setObjectName("Hint");
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(QMargins());
    layout->addWidget(hint);
    layout->addWidget(CreateFields(), 1);
    return page;
}

// Each quantity on a line of its own: its name, its field and the mark, and beneath them, once
// there is one, the verdict across the whole width. A name stands on one line where the window
// has the room and wraps where it has not; nothing is ever cut, since the form scrolls only up
// and down and the window never gets narrower than the form.
QScrollArea* CheckWindow::CreateFields() {
    auto* form = new QWidget;
    auto* grid = new QGridLayout(form);
    const std::span<const CheckItem> items = CheckItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int line = 2 * int(i);
        const QString name = Q(items[i].name);
        auto* title = new ItemTitle(TitleText(items[i], SampleSize), form);
        title->setObjectName("Title_" + name);
        Row row{title, new QLineEdit(form), new QLabel(form), new QLabel(form)};
        row.field->setObjectName("Field_" + name);
        row.field->setMaxLength(MaxFieldLength);
        row.field->setFixedWidth(FieldWidth);
        row.field->setAccessibleName(Q(items[i].title));
        row.field->installEventFilter(this);
        row.mark->setObjectName("Mark_" + name);
        row.mark->setMinimumWidth(row.mark->fontMetrics().horizontalAdvance("✓✓"));
        row.verdict->setObjectName("Verdict_" + name);
        row.verdict->setWordWrap(true);
        row.verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row.verdict->setContentsMargins(VerdictIndent, 0, 0, 0);
        // A long verdict wraps rather than widen the form.
        QSizePolicy verdictPolicy = row.verdict->sizePolicy();
        verdictPolicy.setHorizontalPolicy(QSizePolicy::Ignored);
        row.verdict->setSizePolicy(verdictPolicy);
        row.verdict->hide();
        title->setBuddy(row.field);
        grid->addWidget(title, line, 0);
        grid->addWidget(row.field, line, 1);
        grid->addWidget(row.mark, line, 2);
        grid->addWidget(row.verdict, line + 1, 0, 1, -1);
        rows_.push_back(row);
    }
    grid->setColumnMinimumWidth(0, TitleMinWidth);
    // Room beyond the names' lines goes to the right, and the fields stay beside the names.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2 * int(items.size()), 1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName("Form");
    scroll->setWidget(form);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form->ensurePolished();
    scroll->setMinimumWidth(form->minimumSizeHint().width() +
                            scroll->verticalScrollBar()->sizeHint().width() +
                            2 * scroll->frameWidth());
    return scroll;
}

void CheckWindow::ConnectHandlers() {
    for (const Row& row : rows_)
        connect(row.field, &QLineEdit::textChanged, this, Guarded([this] { JudgeAll(); }));
    connect(reveal_, &QPushButton::clicked, this, Guarded([this] { RevealCurrent(); }));
    connect(save_, &QPushButton::clicked, this, Guarded([this] { SaveAnswers(); }));
    connect(open_, &QPushButton::clicked, this, Guarded([this] { OpenAnswers(); }));
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            Guarded([this] { SaveAnswers(); }));
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this,
            Guarded([this] { OpenAnswers(); }));
}

void CheckWindow::ShowCalculating() {
    ShowSolution(nullptr);
    notCalculated_->setText(CalculatingText);
}

void CheckWindow::ShowSolution(std::shared_ptr<const WorkedSolution> solution) {
    notCalculated_->setText(NotCalculatedText);
    check_.reset();
    solution_ = std::move(solution);
    if (solution_) check_ = std::make_unique<SolutionCheck>(*solution_);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].revealed = false;
        if (solution_) rows_[i].title->setText(TitleText(CheckItems()[i], solution_->Size()));
    }
    pages_->setCurrentIndex(check_ ? 1 : 0);
    for (QPushButton* button : {reveal_, save_, open_}) button->setEnabled(check_ != nullptr);
    JudgeAll();
}

void CheckWindow::Show() {
    if (isHidden()) show();
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

QSize CheckWindow::sizeHint() const {
    return DesignedSize;
}

bool CheckWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].field == watched) currentRow_ = i;
        }
    }
    return QWidget::eventFilter(watched, event);
}

AnswerSheet CheckWindow::Sheet() const {
    AnswerSheet sheet;
    for (const Row& row : rows_) sheet.push_back(row.field->text().trimmed().toStdString());
    return sheet;
}

void CheckWindow::JudgeAll() {
    if (!check_) {
        summary_->clear();
        return;
    }
    verdicts_ = check_->Judge(ParsedAnswers{Sheet(), {}, skippedNames_});
    summary_->setText(Q(verdicts_.summary));
    for (std::size_t i = 0; i < rows_.size(); ++i) ShowVerdict(i, verdicts_.items[i]);
}

void CheckWindow::ShowVerdict(std::size_t item, const std::optional<Verdict>& verdict) {
    Row& row = rows_[item];
    QString text;
    if (verdict) {
        const Mark mark = MarkOf(verdict->grade);
        row.mark->setText(mark.sign);
        row.mark->setStyleSheet(
            QString("QLabel { color: %1; font-weight: bold; }").arg(mark.colour));
        text = Q(verdict->Words(solution_->Size()));
        if (!verdict->explanation.empty()) text += " — " + Q(verdict->explanation);
    } else {
        row.mark->clear();
    }
    if (row.revealed) {
        const Verdict unanswered{Grade::NotANumber, "", 0};
        const QString exact = Q(check_->ExactText(item, verdict ? *verdict : unanswered));
        text += (text.isEmpty() ? "" : "; ") + QString(ExactValueText) + exact;
    }
    row.verdict->setText(text);
    row.verdict->setVisible(!text.isEmpty());
}

void CheckWindow::RevealCurrent() {
    if (!check_) return;
    rows_[currentRow_].revealed = true;
    ShowVerdict(currentRow_, verdicts_.items[currentRow_]);
    rows_[currentRow_].field->setFocus();
}

void CheckWindow::SaveAnswers() {
    if (!check_) return;
    const std::optional<QString> chosen = TheFileDialogs().SaveFileName(this, fileName_);
    if (!chosen) return;
    fileName_ = WithTextExtension(*chosen);
    const std::string path = LocalPath(fileName_);
    if (const std::optional<std::string> sample = OverwrittenInput(keptFiles_(), path)) {
        const QString cause = SampleFileText.arg(QFile::decodeName(sample->c_str()));
        TheMessageBoxes().ShowErrorMessage(SaveFailedText.arg(fileName_, cause));
        return;
    }
    try {
        ReplaceFile(path, AnswersFileText(Sheet(), &verdicts_));
    } catch (const Error& error) {
        TheMessageBoxes().ShowErrorMessage(SaveFailedText.arg(fileName_, CauseText(error)));
    } catch (const std::bad_alloc&) {
        const QString cause = Q(RussianCause(FileIoError::FromErrno(ENOMEM, path)));
        TheMessageBoxes().ShowErrorMessage(SaveFailedText.arg(fileName_, cause));
    }
}

void CheckWindow::OpenAnswers() {
    if (!check_) return;
    const std::optional<QString> chosen = TheFileDialogs().OpenFileName(this, fileName_);
    if (chosen) LoadFile(*chosen);
}

void CheckWindow::LoadFile(const QString& fileName) {
    fileName_ = fileName;
    ParsedAnswers answers;
    try {
        answers = ParseAnswers(ReadAnswersFile(LocalPath(fileName)), solution_->Size());
    } catch (const Error& error) {
        TheMessageBoxes().ShowErrorMessage(OpenFailedText.arg(fileName, CauseText(error)));
        return;
    }
    skippedNames_ = std::move(answers.unknownNames);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const QSignalBlocker quiet(rows_[i].field);
        rows_[i].field->setText(Q(answers.sheet[i]));
        rows_[i].revealed = false;
    }
    JudgeAll();
    if (answers.problems.empty()) return;
    QStringList lines;
    for (const LineProblem& problem : answers.problems) {
        lines << QString("%1: %2").arg(problem.line).arg(Q(problem.message));
    }
    TheMessageBoxes().ShowErrorMessage(SkippedLinesText.arg(fileName, lines.join('\n')));
}
