#pragma once
// "Service Tax Master": the periods and rates of a tax code, edited in a grid and saved whole.

#include <QWidget>
#include <memory>

namespace Ui {
class ServiceTaxMaster;
}

class ServiceTaxMaster : public QWidget {
    Q_OBJECT
public:
    explicit ServiceTaxMaster(QWidget* parent = nullptr);
    ~ServiceTaxMaster() override;

    static ServiceTaxMaster* open(QWidget* parent);

    void Save();
    void Refresh();
    void AddRow();

private:
    void codeChosen();
    void showRows(const QStringList& flags, const QList<QStringList>& rows);

    std::unique_ptr<Ui::ServiceTaxMaster> ui_;
    QString code_;
};
