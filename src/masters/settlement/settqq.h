#pragma once
// "Settlement Sechdule": creates, corrects and deletes the settlements of the SLB stations, and
// proposes their dates from the type's pay-in gap in working days.

#include <QDialog>
#include <memory>
#include <optional>

#include "masters/settlement/settlement_schedule.h"

namespace Ui {
class settqq;
}

class QLineEdit;
class settq;

class settqq : public QDialog {
    Q_OBJECT
public:
    explicit settqq(QWidget* parent = nullptr);
    ~settqq() override;

    // From the main menu: opens the window, or brings the open one to the front.
    static settqq* open(QWidget* parent);

    // The settlement number the station, type and number fields name.
    QString settNo() const;
    // Shows the settlement the fields name (nothing when "Sett No." is empty).
    void ShowSettlement();
    // Fills the other dates from "Period From" and the chosen type (DateGap).
    void DateGap();
    // Leaving "To": a pay-in date before it is proposed again from "To".
    void DateGapFromTo();

    void Save();
    void Delete();
    void Refresh();
    void Query();

    // Used by the query window.
    void chooseStationName(const QString& name);
    void chooseTypeDescription(const QString& description);
    void setSettNumber(const QString& number);

private:
    void fillTypes();
    settlement::Settlement fromFields() const;
    QLineEdit* dateBox(settlement::DateField f) const;
    // The first of station, type and number that is empty, with its caption; none when all three
    // are filled.
    struct Missing {
        QWidget* box;
        QString caption;
    };
    std::optional<Missing> firstMissing() const;
    // The order check on entering a field: a later date before the earlier one is refused and the
    // focus goes to the later box.
    void orderCheck(QLineEdit* earlier, QLineEdit* later, const QString& text);

    std::unique_ptr<Ui::settqq> ui_;
    settq* query_ = nullptr;
    // "Exch. Sett. No." as the last settlement shown left it.
    QString exchShown_;
};
