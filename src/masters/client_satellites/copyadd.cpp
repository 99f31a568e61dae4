/*
 * Asks for a client code, shows the name that belongs to it and returns the code in a map; the
 * code is either typed, with the name looked up on leaving the box, or picked from clienthelp.
 */
#include "masters/client_satellites/copyadd.h"

#include <QStyle>

#include "common/lookups.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/openers.h"
#include "masters/client_satellites/clienthelp.h"
#include "platform/ui/widgets.h"
#include "ui_copyadd.h"

copyadd::copyadd(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::copyadd>()) {
    ui_->setupUi(this);
    ui::typeCapitals(ui_->Text1);
    ui_->Text2->setFocusPolicy(Qt::NoFocus);
    kit::pictureButton(ui_->Command1, QStyle::SP_FileDialogContentsView);
    kit::enterMovesNext(this);
    kit::onFocusOut(ui_->Text1, [this] { kit::guarded(this, [this] { ui_->Text2->setText(common::GetPartyName(ui_->Text1->text())); }); });
    connect(ui_->Command1, &QToolButton::clicked, this, [this] {
        const QVariant picked = clienthelp::pick(this);
        ui_->Text1->setText(kit::pickedField(picked, QStringLiteral("Client")));
        ui_->Text2->setText(kit::pickedField(picked, QStringLiteral("v_name")));
    });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] {
        // With an empty code box the click does nothing, so the dialog stays open until a code is
        // there or it is rejected.
        if (!ui_->Text1->text().isEmpty()) accept();
    });
    connect(ui_->Command3, &QPushButton::clicked, this, &QDialog::reject);
    ui_->Text1->setFocus();
}

copyadd::~copyadd() = default;

QVariant copyadd::pick(QWidget* parent, const QVariantMap&) {
    copyadd d(parent);
    d.exec();
    return QVariantMap{{QStringLiteral("v_clientcd"), d.v_clientcd}};
}

// accept() and reject() both end in done(), so reading the box here fills v_clientcd on either way
// out, before pick() returns it.
void copyadd::done(int result) {
    v_clientcd = ui_->Text1->text();
    QDialog::done(result);
}
