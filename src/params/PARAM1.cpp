#include "params/PARAM1.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <tuple>

#include "common/session.h"
#include "params/param_save.h"
#include "params/window_helpers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "security/users/window_support.h"
#include "ui_PARAM1.h"

using params::FieldCheck;
using params::FieldKind;

PARAM1::PARAM1(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::PARAM1>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    buildFields();
    ui_->CmbExchange->setEditable(false);

    QMenu* options = security::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    security::addItem(this, options, QStringLiteral("mnuSave"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9), [this] { Save(); });
    security::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), QKeySequence(), [this] { security::closeWindow(this); });
    // The report footers are kept by the report-message window of the ledger reports.
    security::addBarItem(this, QStringLiteral("mnuReportMessage"), QStringLiteral("Report Message"), [] {});
    security::escapeClicks(this, ui_->CmdExit);
    connect(ui_->CmdSave, &QPushButton::clicked, this, &PARAM1::Save);
    connect(ui_->CmdExit, &QPushButton::clicked, this, [this] { security::closeWindow(this); });
    connect(ui_->CmbExchange, &QComboBox::activated, this, [this] { ShowPara(); });
    ui::enableEnterMovesNext(this);

    // Only the administrator moves the data lock date here.
    static_cast<QLineEdit*>(fields_.value(QStringLiteral("DtFODATELOCKNEW")))->setReadOnly(!common::session().IsAdminUser);
    ui_->TabParams->setCurrentIndex(0);
    security::runAction(this, [this] {
        params::AddParam1Columns();
        params::fillExchangeList(ui_->CmbExchange);
        params::selectExchange(ui_->CmbExchange, common::session().exchange);
    });
    ShowPara();
}

PARAM1::~PARAM1() = default;

PARAM1* PARAM1::open(QWidget* mainWindow) {
    static QPointer<PARAM1> window;
    auto* main = qobject_cast<QMainWindow*>(mainWindow);
    auto* area = main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
    if (window) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->setFocus();
        window->activateWindow();
        window->raise();
        return window;
    }
    window = new PARAM1;
    if (area)
        area->addSubWindow(window)->show();
    else
        window->show();
    return window;
}

void PARAM1::buildFields() {
    QGridLayout* grids[] = {ui_->gridGroup1, ui_->gridGroup2, ui_->gridGroup3, ui_->gridGroup4};
    QWidget* pages[] = {ui_->tabGroup1, ui_->tabGroup2, ui_->tabGroup3, ui_->tabGroup4};
    // Made in the order of the layout, so Tab walks each column from the top.
    std::vector<const params::ParamField*> order;
    for (const params::ParamField& f : params::paramFields()) order.push_back(&f);
    const auto sideRank = [](QChar side) { return side == QLatin1Char('L') ? 0 : side == QLatin1Char('R') ? 1 : 2; };
    std::stable_sort(order.begin(), order.end(), [&](const params::ParamField* a, const params::ParamField* b) {
        return std::tuple(a->tab, sideRank(a->side), a->place) < std::tuple(b->tab, sideRank(b->side), b->place);
    });
    for (const params::ParamField* field : order) {
        const params::ParamField& f = *field;
        QWidget* page = pages[f.tab - 1];
        QWidget* w = nullptr;
        if (f.kind == FieldKind::List || f.kind == FieldKind::EditList) {
            auto* combo = new QComboBox(page);
            combo->setEditable(f.kind == FieldKind::EditList);
            params::fillCodes(combo, f.items);
            w = combo;
        } else {
            auto* edit = f.kind == FieldKind::Date ? new ui::DateBox(page) : new QLineEdit(page);
            if (f.maxLength > 0) edit->setMaxLength(f.maxLength);
            if (f.check == FieldCheck::UpperCase) ui::typeCapitals(edit);
            if (f.column == QLatin1String("OPTSTTCHANGEDATE")) params::selectAllOnFocus(edit);
            if (f.check == FieldCheck::Account || f.check == FieldCheck::AccountAsTyped || f.check == FieldCheck::Interval01 ||
                f.check == FieldCheck::Interval23)
                edit->installEventFilter(this);
            w = edit;
        }
        w->setObjectName(f.object);
        fields_.insert(f.object, w);
        QGridLayout* grid = grids[f.tab - 1];
        const int row = f.place - 1;
        QString caption = f.caption;
        caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
        auto label = [&](const QString& text) {
            auto* l = new QLabel(text, page);
            l->setObjectName(QStringLiteral("lbl") + f.object);
            return l;
        };
        if (f.side == QLatin1Char('B')) {
            // Full-width lines come after the two columns.
            const int r = 20 + row;
            if (!caption.isEmpty()) grid->addWidget(label(caption), r, 0);
            grid->addWidget(w, r, 1, 1, 3);
        } else {
            const int col = f.side == QLatin1Char('L') ? 0 : 2;
            grid->addWidget(label(caption), row, col);
            grid->addWidget(w, row, col + 1);
        }
    }
    for (int i = 0; i < 4; ++i) grids[i]->setRowStretch(40, 1);
}

QString PARAM1::fieldText(const QString& object) const {
    QWidget* w = fields_.value(object);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    return {};
}

void PARAM1::setFieldText(const QString& object, const QString& text) {
    QWidget* w = fields_.value(object);
    if (auto* combo = qobject_cast<QComboBox*>(w)) params::showCode(combo, text);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(text);
}

void PARAM1::ShowPara() {
    const QString exchange = ui_->CmbExchange->currentText();
    loadedExchange_.clear();
    security::runAction(this, [&] {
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
    security::runAction(this, [&] {
        const auto problem = params::CheckParam1(texts);
        for (auto it = texts.begin(); it != texts.end(); ++it)
            if (fieldText(it.key()) != it.value()) setFieldText(it.key(), it.value());
        if (problem) {
            ui::message(this, problem->title, problem->text, ui::Icon::Information);
            params::focusControl(this, problem->object);
            return;
        }
        const params::SaveOutcome out = params::SaveParam1(loadedExchange_, loaded_, texts, common::session().IsAdminUser);
        loaded_ = texts;
        params::reportSave(this, out.changed ? params::Saved::Written : params::Saved::NothingChanged, QStringLiteral("Message"),
                           QStringLiteral("Parameters Updated Successfully"));
    });
}

bool PARAM1::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusOut && !checking_) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const QString object = watched->objectName();
            QTimer::singleShot(0, this, [this, object] { checkLeftField(object); });
        }
    }
    return QWidget::eventFilter(watched, e);
}

void PARAM1::checkLeftField(const QString& object) {
    const params::ParamField* f = params::paramField(object);
    if (!f) return;
    QString text = fieldText(object);
    checking_ = true;
    security::runAction(this, [&] {
        const auto problem = params::CheckField(*f, text);
        if (text != fieldText(object)) setFieldText(object, text);
        if (problem) {
            ui::message(this, problem->title, problem->text, ui::Icon::Information);
            params::focusControl(this, object);
        }
    });
    checking_ = false;
}
