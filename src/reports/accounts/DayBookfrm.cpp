/*
 * Reads a date, an exchange, a contract and two options from a window and turns them into a day
 * book request for the viewer, the print script or a text file. View, DosPrint and Export each
 * call ShowDayBook, which takes the boxes through filter() and refuses an invalid date, so no
 * output can skip that check. The request is built anew for each output and nothing of it is kept
 * in the window.
 */
#include "reports/accounts/DayBookfrm.h"

#include <QAction>

#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/report_view.h"
#include "masters/contracts/windows/conthelp.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_DayBookfrm.h"

DayBookfrm::DayBookfrm(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::DayBookfrm>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    QMenu* option = kit::addMenu(this, QStringLiteral("m_option"), QStringLiteral("&Options"));
    kit::addItem(this, option, QStringLiteral("m_view"), QStringLiteral("View"), QKeySequence(Qt::Key_F11), [this] { View(); });
    kit::addItem(this, option, QStringLiteral("m_print"), QStringLiteral("Dos Print"), QKeySequence(Qt::Key_F12), [this] { DosPrint(); });
    kit::addItem(this, option, QStringLiteral("m_export"), QStringLiteral("Export"), QKeySequence(Qt::Key_F7), [this] { Export(); });
    kit::addItem(this, option, QStringLiteral("m_cont"), QStringLiteral("Contract Help"), QKeySequence(Qt::Key_F4), [this] { ContractHelp(); });
    // The window has no report area to resize: the item only toggles its check mark.
    full_ = kit::addItem(this, option, QStringLiteral("m_full"), QStringLiteral("Full Screen"), QKeySequence(Qt::CTRL | Qt::Key_F), [] {});
    full_->setCheckable(true);
    kit::addItem(this, option, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->Command1, &QPushButton::clicked, this, &DayBookfrm::View);
    connect(ui_->Command2, &QPushButton::clicked, this, &DayBookfrm::DosPrint);
    connect(ui_->Command3, &QPushButton::clicked, this, &DayBookfrm::Export);
    connect(ui_->Command5, &QPushButton::clicked, this, &DayBookfrm::ContractHelp);
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::pictureButton(ui_->Command5, QStyle::SP_FileDialogContentsView);
    kit::escapeClicks(this, ui_->Command4);
    kit::enterMovesNext(this);
    // Text2 is of a class derived from QLineEdit; without the cast the braces would hold two
    // pointer types and the loop would not compile.
    for (QLineEdit* box : {static_cast<QLineEdit*>(ui_->Text2), ui_->Text1}) {
        kit::selectAllOnFocus(box);
        ui::typeCapitals(box);
    }
    ui_->Combo1->addItems({QStringLiteral("NSE"), QStringLiteral("BSE")});
    ui_->Combo1->setCurrentIndex(0);
    kit::guarded(this, [this] { ui_->Text2->setToday(); });
}

DayBookfrm::~DayBookfrm() = default;

DayBookfrm* DayBookfrm::open(QWidget* parent) { return kit::open<DayBookfrm>(parent, kit::mdiChild); }

reports::DayBookFilter DayBookfrm::filter() const {
    reports::DayBookFilter f;
    f.exchange = ui_->Combo1->currentText();
    // Goes by the text of the box, and the box is not rewritten. Text that is no date gives an
    // invalid date, which ShowDayBook refuses.
    f.date = common::dateOf(common::rewriteDateText(ui_->Text2->text()));
    // Passed on exactly as it stands in the box, without trimming.
    f.contract = ui_->Text1->text();
    f.includeBfCf = ui_->Check1->isChecked();
    f.includeExchangeCode = ui_->Check2->isChecked();
    return f;
}

common::ReportRequest DayBookfrm::ShowDayBook() const {
    const reports::DayBookFilter f = filter();
    // Checked before the statement and layout are built, so both get a valid date from here. The
    // refusal carries Text2, the box at fault.
    if (!f.date.isValid()) throw kit::Refusal(QStringLiteral("Message"), QStringLiteral("Invalid Date"), ui::Icon::None, ui_->Text2);
    const reports::SqlStatement s = reports::DayBookQuery(f);
    common::ReportRequest r;
    r.sql = s.sql;
    r.args = s.args;
    // Layout and statement come from the same filter; reading the boxes a second time could make
    // the two disagree.
    r.layout = reports::DayBookRp(f);
    r.reportFile = QStringLiteral("DayBookRp.json");
    return r;
}

// DosPrint repeats these page arguments; change them in both places if the exported text and the
// print are to stay alike.
void DayBookfrm::DayBookExp() { common::ExportReport(ShowDayBook(), common::ExportFormat::PaginatedText, 60, 14, false); }

void DayBookfrm::View() {
    // ShowDayBook is called inside the lambda so that its refusal is thrown within runAction and
    // not out of a Qt slot.
    kit::runAction(this, [this] { kit::ShowReport(ShowDayBook(), QStringLiteral("DAY BOOK(F&O) "), true, this); });
}

void DayBookfrm::DosPrint() {
    kit::runAction(this, [this] { common::DosPrint(ShowDayBook(), 60, 14, false); });
}

void DayBookfrm::Export() {
    // The success message depends on the result of runAction, so it is left out when that is
    // false.
    if (kit::runAction(this, [this] { DayBookExp(); }))
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Report Exported Successfully"), ui::Icon::Information);
}

void DayBookfrm::ContractHelp() {
    kit::guarded(this, [this] {
        // The pick may come back empty or without a contract; in both cases the contract already
        // typed stays in the box.
        if (const auto c = conthelp::pick(this, ui_->Text2->date()); c && !c->contract.isEmpty()) ui_->Text1->setText(c->contract);
    });
}
