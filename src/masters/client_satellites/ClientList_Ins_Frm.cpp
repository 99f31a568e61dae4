#include "masters/client_satellites/ClientList_Ins_Frm.h"

#include "common/session.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/report_view.h"
#include "platform/ui/messages.h"
#include "ui_ClientList_Ins_Frm.h"

using namespace satellites;

ClientList_Ins_Frm::ClientList_Ins_Frm(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::ClientList_Ins_Frm>()) {
    ui_->setupUi(this);
    kit::escapeClicks(this, ui_->Command4);
    kit::keyClicks(this, Qt::Key_F11, ui_->Command1);
    kit::keyClicks(this, Qt::Key_F12, ui_->Command2);
    kit::keyClicks(this, Qt::Key_F7, ui_->Command3);
    kit::enterMovesNext(this);
    for (QLineEdit* box : {ui_->Text1, ui_->Text2, ui_->Text3, ui_->Text4}) {
        kit::selectAllOnFocus(box);
        kit::onFocusOut(box, [this, box] {
            QString text = box->text();
            if (text.isEmpty()) return;
            if (common::NormalizeDateText(text)) {
                box->setText(common::session().NormalizedDate);
                return;
            }
            ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information);
            box->setFocus();
        });
    }
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { View(); });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { DosPrint(); });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { Export(); });
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    ui_->Text1->setFocus();
}

ClientList_Ins_Frm::~ClientList_Ins_Frm() = default;

void ClientList_Ins_Frm::open(QWidget* parent) { kit::open<ClientList_Ins_Frm>(parent, kit::modeless); }

common::ReportRequest ClientList_Ins_Frm::showREPORT() const {
    ClientListFilter f;
    f.openFrom = ui_->Text1->text();
    f.openTo = ui_->Text2->text();
    f.activeFrom = ui_->Text4->text();
    f.activeTo = ui_->Text3->text();
    f.byOpenDate = ui_->Check2->isChecked();
    f.activeOnly = ui_->Check1->isChecked();
    return clientListRequest(f);
}

bool ClientList_Ins_Frm::View() {
    return kit::guarded(this, [this] {
        const common::ReportRequest r = showREPORT();
        if (showViewer) kit::ShowReport(r, QStringLiteral("TOP-N ANALYSIS"), true, this);
    });
}

bool ClientList_Ins_Frm::Export() {
    if (!kit::runAction(this, [this] { common::ExportReport(showREPORT(), common::ExportFormat::PaginatedText, 60, 15, false); }))
        return false;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Report Exported Successfully"), ui::Icon::Information);
    return true;
}

bool ClientList_Ins_Frm::DosPrint() {
    return kit::runAction(this, [this] { common::DosPrint(showREPORT(), 60, 15, false); });
}
