/*
 * Lets the user pick one file path and run either of two imports on it, the margin file or the
 * scrip list. Both handlers check the path themselves, then pass it to the collateral functions
 * through kit::runAction and report success only when that returns true.
 */
#include "holdings/collateral/varimp.h"

#include <QFileInfo>
#include <QStyle>

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "holdings/collateral/var_import.h"
#include "platform/ui/messages.h"
#include "ui_varimp.h"

varimp::varimp(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::varimp>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->cmdBrowse, QStyle::SP_DirOpenIcon);
    kit::enterMovesNext(this);
    connect(ui_->cmdBrowse, &QPushButton::clicked, this, [this] {
        const QString path = ui::openFileName(this, QStringLiteral("Open"));
        if (!path.isEmpty()) ui_->Text1->setText(path);
    });
    // Check1 matters only for the symbol basis; the ISIN branch of importVarFile never looks at
    // it, so a tick left on a disabled box has no effect.
    connect(ui_->Option1, &QRadioButton::toggled, this, [this](bool isin) { ui_->Check1->setEnabled(!isin); });
    connect(ui_->Command1, &QPushButton::clicked, this, &varimp::Import);
    connect(ui_->Command2, &QPushButton::clicked, this, &varimp::ImportScrips);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command3);
    kit::guarded(this, [] { collateral::ensureVarTables(); });
}

// Defined here because unique_ptr needs the complete Ui::varimp to delete it, and the header only
// declares that class.
varimp::~varimp() = default;

void varimp::showModal(QWidget* parent) { kit::openNew<varimp>(parent, [] { return new varimp; }, kit::modal); }

void varimp::Import() {
    // Cleared first, so a refused or failed run does not leave the previous count on show.
    ui_->Label2->clear();
    const QString path = ui_->Text1->text().trimmed();
    // The empty path is tested first to get its own message; isFile also turns down folders.
    const QString refusal = path.isEmpty() ? QStringLiteral("Please Specify The File Name")
                            : !QFileInfo(path).isFile() ? QStringLiteral("Invalid File. Name")
                                                        : QString();
    if (!refusal.isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), refusal, ui::Icon::Warning);
        ui_->Text1->setFocus();
        return;
    }
    int applied = 0;
    const auto basis = ui_->Option1->isChecked() ? collateral::VarBasis::Isin : collateral::VarBasis::NseSymbol;
    if (!kit::runAction(this, [&] { applied = collateral::importVarFile(path, basis, ui_->Check1->isChecked()); })) return;
    ui_->Label2->setText(QString::number(applied));
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Variance SuccessFully Updated"), ui::Icon::Information);
}

void varimp::ImportScrips() {
    const QString path = ui_->Text1->text().trimmed();
    // An empty path is not a file either, so it gets this same message.
    if (!QFileInfo(path).isFile()) {
        ui::message(this, {}, QStringLiteral("Invalid File."), ui::Icon::None);
        return;
    }
    if (kit::runAction(this, [&] { collateral::importVarScrips(path); }))
        ui::message(this, {}, QStringLiteral("File imported successfully."), ui::Icon::None);
}
