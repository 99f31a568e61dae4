#include "posting/margin/margin_windows.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>

#include "common/session.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "platform/ui/messages.h"
#include "posting/margin/slb_posting.h"

namespace posting::margin {

void capitalsTyped(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        if (t == t.toUpper()) return;
        const int at = box->cursorPosition();
        box->setText(t.toUpper());
        box->setCursorPosition(at);
    });
}

void exchangeList(QComboBox* box, const QString& extra, const QString& shown) {
    kit::fillExchanges(box, extra);
    kit::showCode(box, shown);
}

Ask windowQuestions(QWidget* parent) {
    return [parent](const QString& q) {
        return ui::askYesNo(parent, QStringLiteral("Confirm"), q, q.startsWith(kCompletedQuestion) ? ui::Icon::None : ui::Icon::Question);
    };
}

bool companyIs(const QString& pattern) {
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(common::session().CompanyName).hasMatch();
}

void postingKeys(QWidget* window, const QString& menuCaption, QAbstractButton* proceed, QAbstractButton* exit) {
    QMenu* options = kit::addMenu(window, QStringLiteral("m_options"), menuCaption);
    kit::addItem(window, options, QStringLiteral("m_proceed"), QStringLiteral("Proceed"), QKeySequence(Qt::Key_F9), [proceed] { proceed->click(); });
    kit::addItem(window, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), QKeySequence(), [exit] { exit->click(); });
    kit::escapeClicks(window, exit);
    kit::enterMovesNext(window);
}

}  // namespace posting::margin
