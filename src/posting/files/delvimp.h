#pragma once
// "Delivery Import": the NCDEX delivery file of a settlement into CODELIVERY, or the deletion of
// a report and expiry date's rows.

#include <memory>

#include <QWidget>

namespace Ui {
class delvimp;
}

class delvimp : public QWidget {
    Q_OBJECT
public:
    explicit delvimp(QWidget* parent = nullptr);
    ~delvimp() override;
    static delvimp* open(QWidget* parent);

    // "&Proceed": the import, or the deletion with "Delete Only".
    void Proceed();

private:
    std::unique_ptr<Ui::delvimp> ui_;
};
