#include "common/window/date_box.h"

#include <QFocusEvent>
#include <QTimer>

#include "common/db_helpers.h"
#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/keys.h"

namespace kit {

QDate today() { return common::GetServerDate(); }

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) { setMaxLength(10); }

QDate DateBox::date() const { return common::dateOf(this->text()); }

void DateBox::setDate(const QDate& d) { setText(common::dateText(d)); }

void DateBox::setToday() { setDate(today()); }

bool DateBox::check() { return common::CheckDateBox(this); }

void DateBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // The message box itself takes the focus away: that is no leaving of the box.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason || checking_) return;
    // Checked after the focus has moved, so the box can take it back.
    QTimer::singleShot(0, this, [this] {
        checking_ = true;
        check();
        checking_ = false;
    });
}

void checkDateOnLeave(QLineEdit* box) {
    onFocusOut(box, [box] {
        QTimer::singleShot(0, box, [box] {
            if (!box->hasFocus()) common::CheckDateBox(box);
        });
    });
}

}  // namespace kit
