#include "form3.h"

#include "app/window_placement.h"
#include "ui_form3.h"

namespace {

// The outer frame of the first showing; later ones keep where and how large it was closed.
constexpr QRect FirstFrame(69, 70, 651, 464);

}  // namespace

TForm3::TForm3(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm3>()) {
    ui->setupUi(this);
    // A top-level window of its own even when the main window is its parent.
    setWindowFlags(Qt::Window);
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
