/*
 * Runs the schema's name split over the clients when the start button is clicked. The split
 * reports each client's code and name through a callback that writes them to Label3, and hands
 * back the names it could not split.
 */
#include "masters/client_satellites/Name_Split.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "schema/installer/ddl.h"
#include "schema/installer/name_split.h"
#include "ui_Name_Split.h"

Name_Split::Name_Split(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Name_Split>()) {
    ui_->setupUi(this);
    kit::escapeClicks(this, ui_->CmdExit);
    connect(ui_->CmdUpdate, &QPushButton::clicked, this, [this] { CmdUpdate_Click(); });
    connect(ui_->CmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
}

Name_Split::~Name_Split() = default;

void Name_Split::open(QWidget* parent) { kit::open<Name_Split>(parent, kit::modeless); }

void Name_Split::CmdUpdate_Click() {
    // Declared outside the action because the list is read after the action has ended.
    QStringList unsplit;
    if (!kit::runAction(this, [&] {
            const auto& s = common::session();
            schema::Ddl ddl(s.Con1, s.user);
            unsplit = schema::splitClientNames(ddl, [this](const QString& code, const QString& name) {
                ui_->Label3->setText(QStringLiteral("Code :- %1\r\nName :- %2").arg(code, name));
            });
        }))
        return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("First,Middle and Last Name Updated Successfully"), ui::Icon::Information);
    // The second message appears only when some names were left unsplit, and it follows the
    // success message.
    if (!unsplit.isEmpty()) ui::message(this, QStringLiteral("Message"), schema::unsplitNamesNotice(unsplit), ui::Icon::Information);
}
