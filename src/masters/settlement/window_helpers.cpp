#include "masters/settlement/window_helpers.h"

#include <QEvent>
#include <QLineEdit>
#include <QTableWidget>

#include "common/db_helpers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

namespace settlement {

namespace {

class FocusHook : public QObject {
public:
    FocusHook(QWidget* w, QEvent::Type type, std::function<void()> f) : QObject(w), type_(type), f_(std::move(f)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == type_) f_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> f_;
};

}  // namespace

void onFocusOut(QWidget* w, std::function<void()> f) { new FocusHook(w, QEvent::FocusOut, std::move(f)); }
void onFocusIn(QWidget* w, std::function<void()> f) { new FocusHook(w, QEvent::FocusIn, std::move(f)); }

QString dmy(const QDate& d) { return ui::dateText(d); }

QDate dateOf(const QString& text) {
    QDate d;
    if (text.trimmed().isEmpty() || !ui::readDateText(text, &d)) return {};
    return d;
}

void fillGrid(QTableWidget* grid, const QList<QStringList>& rows, int minRows) {
    grid->clearContents();
    const int count = minRows > 0 ? (rows.size() >= minRows ? rows.size() + 1 : minRows) : rows.size();
    grid->setRowCount(count);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size() && c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
}

bool requireFilled(QWidget* parent, std::initializer_list<Required> boxes) {
    for (const Required& r : boxes) {
        if (!r.box->text().isEmpty()) continue;
        ui::message(parent, QString(), QString::fromLatin1(r.message), ui::Icon::None);
        r.box->setFocus();
        return false;
    }
    return true;
}

void guarded(QWidget* parent, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        common::ShowDbError(e, parent);
    }
}

}  // namespace settlement
