#include "trades/brokerage/run_window.h"

#include <QLineEdit>
#include <QPushButton>

#include "common/lookups.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"

namespace brokerage {

RunWindowBoxes::RunWindowBoxes(QWidget* window, QLineEdit* from, QLineEdit* to, QLineEdit* client, QPushButton* proceed,
                               QPushButton* exit, bool emptyFrom)
    : QObject(window), window_(window), from_(from), to_(to), client_(client), emptyFrom_(emptyFrom) {
    kit::enterMovesNext(window);
    kit::keyClicks(window, QKeySequence(Qt::Key_F9), proceed);
    kit::escapeClicks(window, exit);
    kit::onFocusOut(from, [this] { fromLeft(); });
    kit::onFocusOut(client, [this] { clientLeft(); });
    connect(exit, &QPushButton::clicked, window, [window] { kit::closeWindow(window); });
}

void RunWindowBoxes::closing() {
    closing_ = true;
    if (QWidget* f = window_->focusWidget()) f->clearFocus();
}

void RunWindowBoxes::fromLeft() {
    if (closing_) return;
    QString text = from_->text();
    if (common::NormalizeDateText(text) && (emptyFrom_ || !text.isEmpty())) {
        from_->setText(text);
        to_->setText(text);
        return;
    }
    ui::message(window_, QStringLiteral("Validate"), QStringLiteral("Invalid Date!"), ui::Icon::Information);
    from_->setFocus();
}

void RunWindowBoxes::clientLeft() {
    if (closing_) return;
    const QString code = client_->text().trimmed().toUpper();
    if (code.isEmpty()) return;
    client_->setText(code);
    kit::guarded(window_, [&] {
        if (common::PartyExists(code)) return;
        ui::message(window_, QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information);
        client_->setFocus();
    });
}

}  // namespace brokerage
