/*
 * Builds a tabbed parameter form from the table of paramFields() and loads, checks and saves its
 * fields for one exchange. buildFields makes the widgets and files them in fields_ by object name;
 * fieldText and setFieldText hide whether a field is a list or a text box. ShowPara loads and
 * records the shown texts in loaded_, and Save checks the current texts and passes them on with
 * that record. Accounts and intervals are also checked by checkLeftField when the focus leaves
 * them.
 */
#include "params/PARAM1.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <tuple>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/number_box.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "params/param_save.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_PARAM1.h"

namespace {
// The report footers are kept by the report-message window of the ledger reports.
const QString kReportMessage = QStringLiteral("ReportMsg");
}  // namespace

using params::FieldCheck;
using params::FieldKind;

PARAM1::PARAM1(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::PARAM1>()) {
    ui_->setupUi(this);
    // Must run early: the lock date box and ShowPara below find their widgets through fields_.
    buildFields();
    // In a list that cannot be edited setCurrentText selects existing items only, so an exchange
    // not in the list leaves the last item selected.
    ui_->CmbExchange->setEditable(false);

    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuSave"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9), [this] { Save(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), QKeySequence(), [this] { kit::closeWindow(this); });
    kit::addBarItem(this, QStringLiteral("mnuReportMessage"), QStringLiteral("Report Message"), [this] {
        kit::openByName(kReportMessage, this);
    })->setEnabled(kit::hasOpener(kReportMessage));
    kit::escapeClicks(this, ui_->CmdExit);
    connect(ui_->CmdSave, &QPushButton::clicked, this, &PARAM1::Save);
    connect(ui_->CmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->CmbExchange, &QComboBox::activated, this, [this] { ShowPara(); });
    kit::enterMovesNext(this);

    // Only the administrator moves the data lock date here.
    static_cast<QLineEdit*>(fields_.value(QStringLiteral("DtFODATELOCKNEW")))->setReadOnly(!common::session().IsAdminUser);
    ui_->TabParams->setCurrentIndex(0);
    kit::runAction(this, [this] {
        params::AddParam1Columns();
        kit::fillExchanges(ui_->CmbExchange, QStringLiteral("NFO"));
        // The toolbar's exchange; NFO, the last item, when the list does not offer it.
        ui_->CmbExchange->setCurrentIndex(ui_->CmbExchange->count() - 1);
        ui_->CmbExchange->setCurrentText(common::session().exchange);
    });
    // Setting the exchange in code does not emit activated, so the first load is started here.
    ShowPara();
}

PARAM1::~PARAM1() = default;

PARAM1* PARAM1::open(QWidget* mainWindow) { return kit::open<PARAM1>(mainWindow, kit::modeless); }

void PARAM1::buildFields() {
    QGridLayout* grids[] = {ui_->gridGroup1, ui_->gridGroup2, ui_->gridGroup3, ui_->gridGroup4};
    QWidget* pages[] = {ui_->tabGroup1, ui_->tabGroup2, ui_->tabGroup3, ui_->tabGroup4};
    // Made in the order of the layout, so Tab walks each column from the top.
    std::vector<const params::ParamField*> order;
    for (const params::ParamField& f : params::paramFields()) order.push_back(&f);
    const auto sideRank = [](QChar side) { return side == QLatin1Char('L') ? 0 : side == QLatin1Char('R') ? 1 : 2; };
    // Sorts by tab, then left, right and full-width, then place: left place 9 comes before right
    // place 1. Fields equal in all three keep their table order.
    std::stable_sort(order.begin(), order.end(), [&](const params::ParamField* a, const params::ParamField* b) {
        return std::tuple(a->tab, sideRank(a->side), a->place) < std::tuple(b->tab, sideRank(b->side), b->place);
    });
    for (const params::ParamField* field : order) {
        const params::ParamField& f = *field;
        // Tabs are numbered from 1 to 4, the arrays from 0.
        QWidget* page = pages[f.tab - 1];
        QWidget* w = nullptr;
        if (f.kind == FieldKind::List || f.kind == FieldKind::EditList) {
            auto* combo = new QComboBox(page);
            combo->setEditable(f.kind == FieldKind::EditList);
            kit::fillCodes(combo, f.items);
            w = combo;
        } else {
            auto* edit = f.kind == FieldKind::Date ? new kit::DateBox(page) : new QLineEdit(page);
            if (f.maxLength > 0) edit->setMaxLength(f.maxLength);
            // A number box (the intervals, which take 0 to 3 only, have their own check).
            if (f.precision > 0 && f.check == FieldCheck::None) {
                // LeadingNumber and LeadingOrZero fields get a box that reads the leading number;
                // the others are read as typed.
                const bool leading = f.save == params::SaveRule::LeadingNumber || f.save == params::SaveRule::LeadingOrZero;
                kit::numberBox(edit, params::fieldName(f), f.precision, f.scale, leading ? kit::NumberRead::Leading : kit::NumberRead::Typed);
            }
            if (f.check == FieldCheck::UpperCase) ui::typeCapitals(edit);
            if (f.column == QLatin1String("OPTSTTCHANGEDATE")) kit::selectAllOnFocus(edit);
            if (f.check == FieldCheck::Account || f.check == FieldCheck::AccountAsTyped || f.check == FieldCheck::Interval01 ||
                f.check == FieldCheck::Interval23) {
                // Checked once the focus has gone on (not when a message box takes it).
                const QString object = f.object;
                kit::onFocusOut(edit, [this, object] {
                    // The zero timer waits until the event loop has settled the new focus. The
                    // check is then skipped if another is running, the window is not active or the
                    // field has the focus again.
                    QTimer::singleShot(0, this, [this, object] {
                        if (!checking_ && isActiveWindow() && !fields_.value(object)->hasFocus()) checkLeftField(object);
                    });
                });
            }
            w = edit;
        }
        // One name serves as the widget's object name and as the key in fields_, so both kinds of
        // lookup reach the same widget.
        w->setObjectName(f.object);
        fields_.insert(f.object, w);
        QGridLayout* grid = grids[f.tab - 1];
        const int row = f.place - 1;
        const QString caption = params::shownCaption(f);
        auto label = [&](const QString& text) {
            auto* l = new QLabel(text, page);
            l->setObjectName(QStringLiteral("lbl") + f.object);
            return l;
        };
        if (f.side == QLatin1Char('B')) {
            // Full-width lines come after the two columns.
            const int r = 20 + row;
            // Place 3 gives row 22; the two columns stay above the full-width lines as long as
            // their places go no higher than 20.
            if (!caption.isEmpty()) grid->addWidget(label(caption), r, 0);
            grid->addWidget(w, r, 1, 1, 3);
        } else {
            // Left fields use grid columns 0 and 1, right ones 2 and 3; place 3 on the right goes
            // to row 2.
            const int col = f.side == QLatin1Char('L') ? 0 : 2;
            grid->addWidget(label(caption), row, col);
            grid->addWidget(w, row, col + 1);
        }
    }
    // Row 40 takes the spare height, which keeps the fields at the top; it lies below full-width
    // lines up to place 20.
    for (int i = 0; i < 4; ++i) grids[i]->setRowStretch(40, 1);
}

QString PARAM1::fieldText(const QString& object) const {
    // An unknown name gives a null pointer, both casts then yield null, and the text is empty.
    QWidget* w = fields_.value(object);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    return {};
}

void PARAM1::setFieldText(const QString& object, const QString& text) {
    QWidget* w = fields_.value(object);
    if (auto* combo = qobject_cast<QComboBox*>(w)) kit::showCode(combo, text);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(text);
}

void PARAM1::ShowPara() {
    const QString exchange = ui_->CmbExchange->currentText();
    // Cleared before the load and set after it, so a load that throws leaves it empty and Save
    // refuses.
    loadedExchange_.clear();
    kit::runAction(this, [&] {
        const params::FieldTexts texts = params::LoadParam1(exchange);
        for (auto it = texts.begin(); it != texts.end(); ++it) setFieldText(it.key(), it.value());
        // Read back what the fields show, so an unchanged field never counts as an edit.
        loaded_.clear();
        for (const params::ParamField& f : params::paramFields()) loaded_.insert(f.object, fieldText(f.object));
        loadedExchange_ = exchange;
    });
}

void PARAM1::Save() {
    if (loadedExchange_.isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("No parameter row is loaded, so nothing can be saved."));
        return;
    }
    params::FieldTexts texts;
    for (const params::ParamField& f : params::paramFields()) texts.insert(f.object, fieldText(f.object));
    kit::runAction(this, [&] {
        // The checks may change the texts, and the loop below writes such changes back to the
        // fields even when a problem is found. Widths are checked only once the first check has
        // passed.
        auto problem = params::CheckParam1(texts);
        if (!problem) problem = params::CheckParam1Widths(loadedExchange_, texts);
        for (auto it = texts.begin(); it != texts.end(); ++it)
            if (fieldText(it.key()) != it.value()) setFieldText(it.key(), it.value());
        if (problem) {
            ui::message(this, problem->title, problem->text, ui::Icon::Information);
            kit::focusControl(this, problem->object);
            return;
        }
        params::SaveParam1(loadedExchange_, loaded_, texts, common::session().IsAdminUser);
        // Replaced after the save, so a save that throws keeps the earlier record.
        loaded_ = texts;
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Parameters Updated Successfully"));
    });
}

void PARAM1::checkLeftField(const QString& object) {
    const params::ParamField* f = params::paramField(object);
    if (!f) return;
    QString text = fieldText(object);
    // The message box and focus move below can make a field lose the focus; the flag keeps that
    // from starting a second check.
    checking_ = true;
    kit::guarded(this, [&] {
        const auto problem = params::CheckField(*f, text);
        // CheckField may rewrite the text; the field is set again only when the result differs
        // from what it shows.
        if (text != fieldText(object)) setFieldText(object, text);
        if (problem) {
            ui::message(this, problem->title, problem->text, ui::Icon::Information);
            kit::focusControl(this, object);
        }
    });
    checking_ = false;
}
