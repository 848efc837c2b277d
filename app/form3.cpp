// SPDX-License-Identifier: GPL-3.0-or-later

#include "form3.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QShortcut>

#include "app/chart_picture.h"
#include "app/file_dialogs.h"
#include "app/message_boxes.h"
#include "app/window_placement.h"
#include "file_io/replacement_file.h"
#include "stats/errors.h"
#include "ui_form3.h"

namespace {

// The outer frame of the first showing; later ones keep where and how large it was closed.
constexpr QRect FirstFrame(69, 70, 651, 464);

const char* const FirstPictureName = "Диаграмма рассеивания";
const QString SaveFailedText = QStringLiteral("Не удалось сохранить диаграмму в файл «%1»");

// A typed ".png" or ".svg" names the format; any other name gets the chosen file type's
// extension added.
PictureFileChoice WithPictureExtension(const PictureFileChoice& choice) {
    const QString suffix = QFileInfo(choice.fileName).suffix().toLower();
    if (suffix == "png") return {choice.fileName, PictureFormat::Png};
    if (suffix == "svg") return {choice.fileName, PictureFormat::Svg};
    const bool svg = choice.format == PictureFormat::Svg;
    return {choice.fileName + (svg ? ".svg" : ".png"), choice.format};
}

}  // namespace

TForm3::TForm3(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm3>()), pictureFileName_(FirstPictureName) {
    ui->setupUi(this);
    // A top-level window of its own even when the main window is its parent.
    setWindowFlags(Qt::Window);
    ConnectHandlers();
}

TForm3::~TForm3() = default;

// The shortcuts act only while this window is the active one, so that they never reach the main
// window, whose menu shortcuts in turn act in every window of the program.
void TForm3::ConnectHandlers() {
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated, this,
            &TForm3::SaveChart);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this), &QShortcut::activated, this,
            &TForm3::CopyChart);
}

PointList& TForm3::ScatterList() {
    return ui->Chart1->Series1();
}

PointList& TForm3::LineList() {
    return ui->Chart1->Series2();
}

void TForm3::Show() {
    if (isHidden()) {
        // Placed where designed, not centred; the designed size is the outer one.
        if (!shownBefore_) PlaceFrame(*this, FirstFrame);
        show();
        shownBefore_ = true;
    }
    // Activating a minimised window would restore it on most desktops.
    if (isMinimized()) return;
    raise();
    activateWindow();
}

void TForm3::SaveChart() {
    const std::optional<PictureFileChoice> choice =
        TheFileDialogs().SavePictureFileName(this, pictureFileName_);
    if (!choice) return;
    const PictureFileChoice picture = WithPictureExtension(*choice);
    pictureFileName_ = picture.fileName;
    try {
        const QByteArray bytes = ChartPictureBytes(*ui->Chart1, picture.format);
        ReplaceFile(QFile::encodeName(pictureFileName_).toStdString(),
                    std::string_view(bytes.constData(), bytes.size()));
    } catch (const Error&) {
        TheMessageBoxes().ShowErrorMessage(SaveFailedText.arg(pictureFileName_));
    }
}

void TForm3::CopyChart() {
    QGuiApplication::clipboard()->setImage(ChartImage(*ui->Chart1));
}
