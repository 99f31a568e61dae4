#include "masters/client_satellites/ClList.h"

#include <QComboBox>
#include <QMenu>
#include <QStyledItemDelegate>
#include <utility>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/client_satellites/client_bulk.h"
#include "masters/client_satellites/client_lists.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "security/lock/admin_unlock.h"
#include "ui_ClList.h"

using namespace satellites;

namespace {

// A drop-down cell that also takes typed text.
class ListDelegate : public QStyledItemDelegate {
public:
    ListDelegate(QStringList items, QObject* parent) : QStyledItemDelegate(parent), items_(std::move(items)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(items_);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    QStringList items_;
};

const QStringList kHeadings{"Code", "Name", "Branch", "Intro Code", "Group", "Dealer", "IntroBy2", "Demat Chrg", "Sub Branch", "Penality"};
// Pixels of the form; 0 keeps the grid's default.
const int kWidths[] = {80, 150, 80, 80, 60, 80, 80, 50, 0, 50};

QStringList groupCodes() {
    QStringList codes;
    db::Query q(common::session().Con1, QStringLiteral("SELECT GROUPCODE FROM %1 WHERE GROUPCODE IS NOT NULL ORDER BY GROUPCODE")
                                            .arg(common::session().table(QStringLiteral("GROUPCLNTMST"))));
    while (q.next()) codes << q.text(0);
    return codes;
}

}  // namespace

ClList::ClList(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::ClList>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("m_option"), QStringLiteral("&Options"));
    saveItem_ = kit::addItem(this, options, QStringLiteral("m_save"), QStringLiteral("Save"), Qt::Key_F9, [this] { save(); });
    kit::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command2);
    kit::enterMovesNext(this);
    ui::typeCapitals(ui_->Text1);
    ui::typeCapitals(ui_->Combo1->lineEdit());
    for (QRadioButton* o : {ui_->Option1, ui_->Option2, ui_->Option3, ui_->Option6, ui_->Option7, ui_->Option8, ui_->Option9})
        connect(o, &QRadioButton::clicked, this, [this] { ShowList(); });
    connect(ui_->Combo1, &QComboBox::activated, this, [this] { ShowList(); });
    connect(ui_->Text1, &QLineEdit::textChanged, this, [this] { ShowList(); });
    connect(ui_->Combo2, &QComboBox::activated, this, [this] { chooseAttribute(ui_->Combo2->currentText()); });
    // Each password entered decides anew whether the saves are open.
    security::onAdminPassword(ui_->Text3, {}, [this](bool unlocked) {
        unlocked_ = unlocked;
        passwordTest();
    });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { saveAll(); });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    ui_->Combo2->addItems(bulkAttributes());

    kit::GridSpec spec;
    spec.headers = kHeadings;
    kit::fillGrid(ui_->Grid1, {}, spec);
    for (int c = 0; c < BColumns; ++c)
        if (kWidths[c] > 0) ui_->Grid1->setColumnWidth(c, kWidths[c]);
    const QStringList yn{"Y", "N"};
    ui_->Grid1->setItemDelegateForColumn(BDemat, new ListDelegate(yn, ui_->Grid1));
    ui_->Grid1->setItemDelegateForColumn(BPenalty, new ListDelegate(yn, ui_->Grid1));
    kit::guarded(this, [this] {
        const QStringList branches = branchCodes();
        ui_->Grid1->setItemDelegateForColumn(BBranch, new ListDelegate(branches, ui_->Grid1));
        ui_->Grid1->setItemDelegateForColumn(BGroup, new ListDelegate(groupCodes(), ui_->Grid1));
        ui_->Combo1->addItems(branches);
        ui_->Combo1->setCurrentIndex(-1);
        ui_->Combo1->setEditText({});
    });
    ui_->Combo2->setCurrentIndex(0);
    chooseAttribute(ui_->Combo2->currentText());
    ShowList();
    ui_->Command1->setEnabled(false);
    ui_->Command3->setEnabled(false);
    saveItem_->setEnabled(false);
    ui_->Text1->setFocus();
}

ClList::~ClList() = default;

void ClList::open(QWidget* parent) { kit::open<ClList>(parent, kit::modeless); }

void ClList::ShowList() {
    BulkFilter f;
    const std::pair<QRadioButton*, BulkOption> options[] = {
        {ui_->Option1, BulkOption::WithoutBranch}, {ui_->Option2, BulkOption::SelectiveBranch}, {ui_->Option3, BulkOption::AllClients},
        {ui_->Option6, BulkOption::WithoutIntro},  {ui_->Option7, BulkOption::WithoutGroup},    {ui_->Option8, BulkOption::WithoutIntro2},
        {ui_->Option9, BulkOption::WithoutDealer}};
    for (const auto& [button, option] : options)
        if (button->isChecked()) f.option = option;
    f.branch = ui_->Combo1->currentText();
    f.search = ui_->Text1->text();
    f.byName = ui_->Option5->isChecked();
    f.subBranch = ui_->Text4->text();
    kit::guarded(this, [&] {
        listed_ = listBulkRows(f);
        kit::GridSpec spec;
        spec.headers = kHeadings;
        spec.stretchLast = false;
        kit::fillGrid(ui_->Grid1, listed_, spec);
        for (int c = 0; c < BColumns; ++c)
            if (kWidths[c] > 0) ui_->Grid1->setColumnWidth(c, kWidths[c]);
        applyLocks();
    });
}

void ClList::applyLocks() {
    QTableWidget* g = ui_->Grid1;
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < BColumns; ++c) {
            QTableWidgetItem* item = g->item(r, c);
            if (!item) g->setItem(r, c, item = new QTableWidgetItem);
            const bool editable = c == BSubBranch || c == BPenalty || open_.contains(c);
            item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
        }
}

void ClList::chooseAttribute(const QString& item) {
    // Sub Branch and Penality are always open; "All" opens the three columns it writes.
    const QList<int> columns = bulkColumns(item);
    if (item != QLatin1String("SubBranch") && item != QLatin1String("Penality"))
        open_ = QSet<int>(columns.begin(), columns.end());
    if (item != QLatin1String("All")) ui_->Label4->setText(item);
    applyLocks();
    passwordTest();
}

void ClList::passwordTest() {
    const bool unlocked = unlocked_;
    ui_->Command1->setEnabled(unlocked);
    saveItem_->setEnabled(unlocked);
    ui_->Command3->setEnabled(unlocked && ui_->Combo2->currentText() != QLatin1String("All"));
}

QList<QStringList> ClList::gridRows() const {
    QList<QStringList> rows;
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < BColumns; ++c) row << kit::cell(ui_->Grid1, r, c);
        rows << row;
    }
    return rows;
}

void ClList::save() {
    if (!ui_->Command1->isEnabled()) return;
    const QList<QStringList> edited = gridRows();
    bool refused = false;
    if (!kit::runAction(this, [&] {
            if (const auto fault = checkBulkRows(edited)) {
                ui::message(this, QStringLiteral("Validate"), fault->message, ui::Icon::Information);
                ui_->Grid1->setCurrentCell(fault->row, fault->column);
                ui_->Grid1->setFocus();
                refused = true;
                return;
            }
            saveBulkRows(ui_->Combo2->currentText(), listed_, edited);
        }) ||
        refused)
        return;
    saved();
}

void ClList::saveAll() {
    if (!ui_->Command3->isEnabled() || ui_->Text2->text().trimmed().isEmpty()) return;
    const QString attribute = ui_->Combo2->currentText(), value = ui_->Text2->text();
    QStringList codes;
    for (const QStringList& r : std::as_const(listed_)) codes << r.value(BCode);
    bool refused = false;
    if (!kit::runAction(this, [&] {
            if (const auto fault = checkBulkValue(attribute, value)) {
                ui::message(this, QStringLiteral("Validate"), *fault, ui::Icon::Information);
                ui_->Text2->setFocus();
                refused = true;
                return;
            }
            saveBulkValue(attribute, value, codes);
        }) ||
        refused)
        return;
    saved();
}

void ClList::saved() {
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Client Detail Saved Successfully!"), ui::Icon::Information);
    ui_->Text2->clear();
    ShowList();
}
