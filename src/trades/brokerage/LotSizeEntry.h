#pragma once
// "Lot Size Entry": the contracts of an exchange without a lot size; the operator types their lot
// sizes, and the caller (the brokerage recalculation, the trade import) goes on only when
// V_Continue is true after the modal window closed.

#include <QDate>
#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;

namespace Ui {
class LotSizeEntry;
}

class LotSizeEntry : public QDialog {
    Q_OBJECT
public:
    explicit LotSizeEntry(QWidget* parent = nullptr);
    ~LotSizeEntry() override;

    // The caller's steps in one: the date, the option ticked and locked, the exchange, the list,
    // shown modally; returns V_Continue.
    static bool ask(QWidget* parent, const QDate& date, const QString& exchange);

    QString tdate;            // dd-mm-yyyy: contracts expiring on or after it when Check1 is ticked
    bool V_Continue = false;  // true: no contract is left without a lot size

    QCheckBox* Check1();
    QComboBox* Combo3();

    void ShowList();
    void Save();
    void Exit();

private:
    void list();

    std::unique_ptr<Ui::LotSizeEntry> ui_;
    QString listedExchange_;
    QDate listedFrom_;
};
