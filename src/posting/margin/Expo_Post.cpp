/*
 * Collects a date, an exchange and an optional client code, and passes them to postExposureMargin
 * when the user clicks Command2 or presses F9. The values are read at the moment of the click, so
 * nothing is kept between runs.
 */
#include "posting/margin/Expo_Post.h"

#include <QStyle>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/ui/messages.h"
#include "posting/margin/day_postings.h"
#include "posting/margin/margin_windows.h"
#include "ui_Expo_Post.h"

using namespace posting::margin;

namespace {
const QString kClientHelp = QStringLiteral("clienthelp");
}

Expo_Post::Expo_Post(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Expo_Post>()) {
    ui_->setupUi(this);
    // The session's exchange is preferred as the starting choice, and NFO stands in when the
    // session has none.
    exchangeList(ui_->Combo1, QStringLiteral("NFO"),
                 common::session().exchange.isEmpty() ? QStringLiteral("NFO") : common::session().exchange);
    capitalsTyped(ui_->Text2);
    kit::pictureButton(ui_->Command1, QStyle::SP_FileDialogContentsView);
    // The help button is enabled only if an opener is registered under the same name that the
    // click uses.
    ui_->Command1->setEnabled(kit::hasOpener(kClientHelp));
    connect(ui_->Command1, &QToolButton::clicked, this, [this] {
        const QString chosen = kit::pickedField(kit::openByName(kClientHelp, this), QStringLiteral("Client"));
        // Closing the help without a choice keeps the code already typed.
        if (!chosen.isEmpty()) ui_->Text2->setText(chosen);
    });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] {
        kit::runAction(this, [this] {
            ExposureRequest r;
            r.asOn = ui_->Text1->date();
            r.exchange = ui_->Combo1->currentText();
            r.client = ui_->Text2->text();
            r.dateBox = ui_->Text1;
            postExposureMargin(sessionRun(), r);
            // Reached only when the posting returns normally; an exception from it skips the
            // success message.
            ui::message(this, QStringLiteral("Message"), QStringLiteral("Exposure Margin Posted Successfully"));
        });
    });
    connect(ui_->Command3, &QPushButton::clicked, this, &QWidget::close);
    kit::keyClicks(this, QKeySequence(Qt::Key_F9), ui_->Command2);
    kit::escapeClicks(this, ui_->Command3);
    kit::enterMovesNext(this);
}

// Defaulted here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
Expo_Post::~Expo_Post() = default;

Expo_Post* Expo_Post::open(QWidget* parent) { return kit::open<Expo_Post>(parent, kit::modeless); }
