/*
 * Collects the settings of a position export and passes them on as one request. The constructor
 * prepares the exclusion grid, the date checks and the defaults read from the session and the
 * database. MakeFile then reads the widgets, stops if the closing rates are missing, and has the
 * file written to a path the user sees but cannot choose.
 */
#include "exports/outside/PositionExp.h"

#include <QComboBox>
#include <QHeaderView>

#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/field_check.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "exports/outside/outside_window.h"
#include "exports/outside/tessal_files.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_PositionExp.h"

namespace {
// The grid's "Code Type" offers the three kinds of exclusion.
QComboBox* codeTypeBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    // The blank first entry lets a row start with no type chosen.
    box->addItems({QString(), QStringLiteral("BRANCH"), QStringLiteral("GROUPCLIENT"), QStringLiteral("CLIENT")});
    return box;
}
}  // namespace

PositionExp::PositionExp(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::PositionExp>()) {
    ui_->setupUi(this);
    ui_->lblFile->setText(QStringLiteral("Exported File will be ") + outside::positionFilePath());
    outside::wireExportWindow(this, ui_->Command2, ui_->Command3, {});
    connect(ui_->Command2, &QPushButton::clicked, this, &PositionExp::MakeFile);
    ui::typeCapitals(ui_->Text4);
    // The grid's rows already exist after setupUi; each gets a fixed label, a type box and an
    // empty code cell. MakeFile relies on this layout: type in column 1, code in column 2.
    for (int row = 0; row < ui_->Grid1->rowCount(); ++row) {
        auto* exclude = new QTableWidgetItem(QStringLiteral("Exclude"));
        // Only the editable flag is cleared, so the label cannot be typed over but the cell stays
        // selectable.
        exclude->setFlags(exclude->flags() & ~Qt::ItemIsEditable);
        ui_->Grid1->setItem(row, 0, exclude);
        ui_->Grid1->setCellWidget(row, 1, codeTypeBox(ui_->Grid1));
        ui_->Grid1->setItem(row, 2, new QTableWidgetItem());
    }
    ui_->Grid1->horizontalHeader()->setStretchLastSection(true);
    kit::enterMovesDown(ui_->Grid1);
    connect(ui_->Grid1, &QTableWidget::itemChanged, this, [](QTableWidgetItem* item) {
        // setText raises itemChanged again, and the comparison ends that: "abc" becomes "ABC", and
        // the second call finds nothing to change. Without it the handler would keep calling
        // itself.
        if (item->column() == 2 && item->text() != item->text().toUpper()) item->setText(item->text().toUpper());
    });
    // Leaving "As On Date" copies a valid date into "Closing Rate Date" as well.
    for (QLineEdit* box : {ui_->Text2, ui_->Text3}) {
        kit::selectAllOnFocus(box);
        kit::checkOnLeave(box, [this, box] {
            QString text = box->text();
            if (text.isEmpty()) return true;
            if (!common::NormalizeDateText(text)) {
                ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information);
                return false;
            }
            // NormalizeDateText leaves its result in the session, which is shared, so it is read
            // straight after the successful call.
            box->setText(common::session().NormalizedDate);
            // The copy goes one way. A different closing date has to be entered after the as-on
            // date, since leaving Text2 again with a valid date overwrites it.
            if (box == ui_->Text2) ui_->Text3->setText(common::session().NormalizedDate);
            return true;
        }, {ui_->Command3});
    }
    kit::guarded(this, [this] {
        const common::Session& s = common::session();
        kit::fillExchanges(ui_->Combo1, QStringLiteral("NFO"));
        // findText returns -1 if the session's exchange is not in the list, which leaves no
        // exchange selected.
        ui_->Combo1->setCurrentIndex(ui_->Combo1->findText(s.exchange));
        // Has to follow the selection above, because the query looks up the exchange the box now
        // shows.
        ui_->Text4->setText(db::scalar(s.Con1, QStringLiteral("SELECT MULTI_CLIENT FROM %1 WHERE EXCHANGE = ? LIMIT 1").arg(s.table("PARA")),
                                       {ui_->Combo1->currentText()})
                                .toString());
    });
}

PositionExp::~PositionExp() = default;

PositionExp* PositionExp::open(QWidget* parent) { return kit::open<PositionExp>(parent, kit::mdiChild); }

void PositionExp::MakeFile() {
    const common::Session& s = common::session();
    const QString path = outside::positionFilePath();
    if (kit::runAction(this, [&] {
            const QDate asOn = common::dateOf(ui_->Text2->text()), closing = common::dateOf(ui_->Text3->text());
            // Checked before the request is built, so a refusal here leaves the file untouched.
            if (!outside::closingRatesExist(s.Con1, s.user, closing))
                throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("Closing Rate are missing for this date"),
                                      ui::Icon::Information, ui_->Text2);
            // The values go by position, and the two dates share a type: swapping them would still
            // compile but value the positions at the wrong day.
            outside::PositionFileRequest r{asOn, closing, ui_->Combo1->currentText(), ui_->Text1->text(), ui_->Text4->text(), {},
                                           ui_->Check1->isChecked(), ui_->Check2->isChecked()};
            for (int row = 0; row < ui_->Grid1->rowCount(); ++row) {
                const auto* type = qobject_cast<QComboBox*>(ui_->Grid1->cellWidget(row, 1));
                const QTableWidgetItem* code = ui_->Grid1->item(row, 2);
                // A row counts only once its code is filled in: BRANCH with an empty code is
                // skipped.
                if (type && code && !code->text().isEmpty()) r.exclusions.append({type->currentText(), code->text()});
            }
            outside::writePositionFile(s.Con1, s.user, r, path);
        }))
        ui::message(this, QString(), QStringLiteral("file ") + path + QStringLiteral(" created successfully."), ui::Icon::None);
}
