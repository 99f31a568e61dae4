#include "common/output/FrmMG13.h"

#include "platform/report/viewer.h"
#include "ui_FrmMG13.h"

namespace common {

FrmMG13::FrmMG13(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmMG13>()) {
    ui_->setupUi(this);
    // An ordinary top-level window with the usual frame buttons, opened maximised.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
}

FrmMG13::~FrmMG13() = default;

report::Viewer* FrmMG13::crv() const { return ui_->crv; }

// The viewer sits 50 twips below the top; it takes the window less 420 twips of height and
// 100 twips of width, and keeps its height in a window lower than that.
void FrmMG13::placeViewer() {
    const double twip = logicalDpiY() / 1440.0;
    QRect g = ui_->crv->geometry();
    g.moveTop(qRound(50 * twip));
    if (height() > 420 * twip) g.setHeight(height() - qRound(420 * twip));
    if (width() > 100 * twip) g.setWidth(width() - qRound(100 * twip));
    ui_->crv->setGeometry(g);
    ui_->crv->setFocus();
}

void FrmMG13::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    placeViewer();
}

void FrmMG13::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    placeViewer();
}

}  // namespace common
