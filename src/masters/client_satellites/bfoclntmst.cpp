/*
 * Builds a form of derivatives settings from the list that foFields returns, then shows and saves
 * one client's values through it. The constructor makes one widget per field and enters it in
 * fields_ under its control name; fieldText and setFieldText reach the widgets only through that
 * map. openFor sets the table and the client code before it calls SHOWDATA, because the code is
 * read from the box. The save button passes the same table to SAVEDATA.
 */
#include "masters/client_satellites/bfoclntmst.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/number_box.h"
#include "common/window/open.h"
#include "masters/client_satellites/fo_details.h"
#include "platform/db/decimal.h"
#include "ui_bfoclntmst.h"

using namespace satellites;

bfoclntmst::bfoclntmst(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::bfoclntmst>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->Command9, QStyle::SP_DialogSaveButton);
    kit::pictureButton(ui_->Command8, QStyle::SP_DialogCloseButton);
    kit::escapeClicks(this, ui_->Command8);
    kit::enterMovesNext(this);
    connect(ui_->Command8, &QToolButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->Command9, &QToolButton::clicked, this, [this] {
        // table_ is set by openFor, so a dialog built in another way has no table and the button
        // does nothing.
        if (!table_.isEmpty()) kit::runAction(this, [this] { SAVEDATA(table_); });
    });
    // Seven rows of three: caption and field side by side.
    const QList<FoField>& all = foFields();
    for (int i = 0; i < all.size(); ++i) {
        const FoField& f = all.at(i);
        QWidget* w = nullptr;
        if (f.kind == FoKind::Text || f.kind == FoKind::Number) {
            auto* box = new QLineEdit(ui_->fieldsArea);
            if (f.kind == FoKind::Text) box->setMaxLength(10);
            if (f.kind == FoKind::Number) kit::numberBox(box, QString::fromUtf8(f.caption), 14, f.scale);
            w = box;
        } else {
            auto* list = new QComboBox(ui_->fieldsArea);
            list->addItems(f.choices);
            // With no entry chosen the list reads as an empty text, which is also how setFieldText
            // shows an empty value.
            list->setCurrentIndex(-1);
            w = list;
        }
        w->setObjectName(QLatin1String(f.control));
        // The map only points to the widgets; fieldsArea is their parent and deletes them.
        fields_.insert(QLatin1String(f.control), w);
        auto* caption = new QLabel(QString::fromUtf8(f.caption), ui_->fieldsArea);
        // Each field takes two grid columns. Field 7 lands in row 7 / 3 = 2, with its caption in
        // column (7 % 3) * 2 = 2 and its widget in column 3.
        ui_->fieldsLayout->addWidget(caption, i / 3, (i % 3) * 2);
        ui_->fieldsLayout->addWidget(w, i / 3, (i % 3) * 2 + 1);
    }
    // The form's last row opens with the turnover-tax choice that nothing keeps.
    auto* combo3 = new QComboBox(ui_->fieldsArea);
    // This box is not entered in fields_, so SHOWDATA and SAVEDATA pass it by.
    combo3->setObjectName(QStringLiteral("Combo3"));
    combo3->addItems({QStringLiteral(" "), QStringLiteral("P"), QStringLiteral("SP")});
    combo3->setCurrentIndex(-1);
    ui_->fieldsLayout->addWidget(new QLabel(QStringLiteral("Turntax  Applied"), ui_->fieldsArea), 7, 0);
    ui_->fieldsLayout->addWidget(combo3, 7, 1);
}

bfoclntmst::~bfoclntmst() = default;

QLineEdit* bfoclntmst::clntcode() const { return ui_->clntcode; }

void bfoclntmst::openFor(QWidget* parent, const QString& table, const QString& code) {
    kit::openNew<bfoclntmst>(
        parent,
        [&]() -> bfoclntmst* {
            auto* w = new bfoclntmst(nullptr);
            w->table_ = table;
            w->ui_->clntcode->setText(code);
            kit::guarded(w, [&] { w->SHOWDATA(table); });
            return w;
        },
        kit::modal);
}

// A control name that is not in the map gives an empty text, as the null widget fails both casts.
QString bfoclntmst::fieldText(const QString& control) const {
    QWidget* w = fields_.value(control);
    if (auto* list = qobject_cast<QComboBox*>(w)) return list->currentText();
    if (auto* box = qobject_cast<QLineEdit*>(w)) return box->text();
    return {};
}

void bfoclntmst::setFieldText(const QString& control, const QString& text) {
    QWidget* w = fields_.value(control);
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        // A stored text outside the choices is kept as a choice of its own, so a save does not lose it.
        if (!text.isEmpty() && list->findText(text) < 0) list->addItem(text);
        list->setCurrentIndex(text.isEmpty() ? -1 : list->findText(text));
    } else if (auto* box = qobject_cast<QLineEdit*>(w)) {
        box->setText(text);
    }
}

void bfoclntmst::SHOWDATA(const QString& table) {
    const QMap<QString, QString> shown = showFoDetails(table, ui_->clntcode->text());
    for (const FoField& f : foFields()) {
        const QString control = QLatin1String(f.control);
        // A control without an entry in the result keeps what it shows now.
        if (!shown.contains(control)) continue;
        QString text = shown.value(control);
        // Numbers are rewritten with the decimals of their field, while an empty text stays empty
        // instead of being turned into a number.
        if (f.kind == FoKind::Number && !text.isEmpty()) text = db::decimalToText(db::decimalFromText(text), f.decimals);
        setFieldText(control, text);
    }
}

void bfoclntmst::SAVEDATA(const QString& table) {
    QMap<QString, QString> fields;
    // A number box's text is checked against its column before anything is written.
    for (const FoField& f : foFields()) {
        const QString control = QLatin1String(f.control);
        // box is null for lists and plain text fields, which sends them to fieldText below; only
        // number fields go through numberValue.
        auto* box = f.kind == FoKind::Number ? qobject_cast<QLineEdit*>(fields_.value(control)) : nullptr;
        fields.insert(control, box ? kit::numberValue(box) : fieldText(control));
    }
    // The map holds every field of foFields, changed or not.
    saveFoDetails(table, ui_->clntcode->text(), fields);
}
