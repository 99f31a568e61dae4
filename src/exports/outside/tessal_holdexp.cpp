#include "exports/outside/tessal_holdexp.h"

#include "common/refusal.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "exports/outside/outside_window.h"
#include "exports/outside/tessal_files.h"
#include "ui_tessal_holdexp.h"

tessal_holdexp::tessal_holdexp(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::tessal_holdexp>()) {
    ui_->setupUi(this);
    kit::selectAllOnFocus(ui_->Text1);
    outside::wireExportWindow(this, ui_->Command1, ui_->Command2, Qt::Key_F9);
    connect(ui_->Command1, &QPushButton::clicked, this, &tessal_holdexp::Export);
    kit::guarded(this, [this] { ui_->Text1->setToday(); });
}

tessal_holdexp::~tessal_holdexp() = default;

tessal_holdexp* tessal_holdexp::open(QWidget* parent) { return kit::open<tessal_holdexp>(parent, kit::mdiChild); }

void tessal_holdexp::Export() {
    const common::Session& s = common::session();
    if (kit::runAction(this, [&] {
            // The date and the percent are asked for, and take part in nothing else.
            const struct {
                QLineEdit* box;
                const char* message;
            } required[] = {{ui_->Text1, "Date is Mandatory!"}, {ui_->Text2, "Holding % is Missing!"}, {ui_->Text3, "Export File is Missing!"}};
            for (const auto& r : required)
                if (r.box->text().isEmpty())
                    throw common::Refusal(QStringLiteral("Validate"), QLatin1String(r.message), ui::Icon::Information, r.box);
            outside::writeHoldingFile(s.Con1, s.user, ui_->Option2->isChecked(), ui_->Text3->text(),
                                      [this](qint64 n) { ui_->Text4->setText(QString::number(n)); });
        }))
        outside::exported(this, QStringLiteral("Holding Valuation Successfully Exported"));
}
