#include "form3.h"

#include "ui_form3.h"

namespace {

// The outer frame of the first showing; later ones keep where and how large it was closed.
constexpr QRect FirstFrame(69, 70, 651, 464);

}  // namespace

TForm3::TForm3(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm3>()) {
    ui->setupUi(this);
    // A top-level window of its own even when the main window is its parent.
    setWindowFlags(Qt::Window);
    // Placed where designed, not centred: moving a window places its frame.
    move(FirstFrame.topLeft());
}

TForm3::~TForm3() = default;

PointList& TForm3::ScatterList() {
    return ui->Chart1->Series1();
}

PointList& TForm3::LineList() {
    return ui->Chart1->Series2();
}

void TForm3::Show() {
    if (isHidden()) {
        show();
        if (!shownBefore_) FitOuterSize();
        shownBefore_ = true;
    }
    // Activating a minimised window would restore it on most desktops.
    if (isMinimized()) return;
    raise();
    activateWindow();
}

// The designed size is the outer one, frame included; the frame is known once shown.
void TForm3::FitOuterSize() {
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(FirstFrame.size() - frame);
}
