#pragma once
// "Settlement Type Entry/Edit": the settlement types of the SLB stations with their day gaps.

#include <QDialog>
#include <memory>
#include <optional>

#include "masters/settlement/settlement_types.h"

namespace Ui {
class settype;
}

class setthelp;

class settype : public QDialog {
    Q_OBJECT
public:
    explicit settype(QWidget* parent = nullptr);
    ~settype() override;

    void Save();
    void Delete();
    void Refresh();
    // Opens the type list of the kept station and shows the chosen type.
    void Help();
    // Shows the row of the kept station and the typed letter (on leaving the type box).
    void ShowType();

    // The station code of the last chosen station.
    const QString& stationCode() const { return station_; }

private:
    void GET_EXCHANGE();
    void chooseStation();
    // The type's description, gaps and flag; none empties them and chooses neither option.
    void fill(const std::optional<settlement::SettType>& t);

    std::unique_ptr<Ui::settype> ui_;
    setthelp* help_ = nullptr;
    QString station_;
};
