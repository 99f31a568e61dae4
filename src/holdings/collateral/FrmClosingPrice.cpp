/*
 * Imports closing rates from a file the operator picks or types, and shows how many were taken in.
 * The import button calls pdimport only when Combo1 reads "PD"; other choices do nothing. The
 * reading itself is left to collateral::closingRateImport, which gets the trimmed file name, the
 * text of Text1 and the path of Closing.LOG.
 */
#include "holdings/collateral/FrmClosingPrice.h"

#include <QStyle>

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "holdings/collateral/price_files.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "ui_FrmClosingPrice.h"

FrmClosingPrice::FrmClosingPrice(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FrmClosingPrice>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->CmdOpenFile, QStyle::SP_DirOpenIcon);
    kit::enterMovesNext(this);
    connect(ui_->CmdOpenFile, &QToolButton::clicked, this, [this] {
        const QString path = ui::openFileName(this, QStringLiteral("Open"), {}, QStringLiteral("*.txt | *.csv (*.csv)"));
        // A cancelled dialog gives an empty path, and the name already in the field is kept.
        if (!path.isEmpty()) ui_->TxtFileName->setText(path);
    });
    connect(ui_->CmdImport, &QPushButton::clicked, this, [this] {
        if (ui_->Combo1->currentText() == QLatin1String("PD")) pdimport();
    });
    connect(ui_->CmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->CmdExit);
}

FrmClosingPrice::~FrmClosingPrice() = default;

FrmClosingPrice* FrmClosingPrice::open(QWidget* parent) { return kit::open<FrmClosingPrice>(parent, kit::modeless); }

void FrmClosingPrice::pdimport() {
    // Reset before the import, so a run that does not succeed shows 0 and not the previous count.
    ui_->LblNOR->setText(QStringLiteral("0"));
    int count = 0;
    if (!kit::runAction(this, [&] {
            count = collateral::closingRateImport(ui_->TxtFileName->text().trimmed(), ui_->Text1->text(),
                                                  files::programFile(QStringLiteral("Closing.LOG")));
        }))
        return;
    ui_->LblNOR->setText(QString::number(count));
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Closing Rate Imported Successfully."), ui::Icon::Information);
}
