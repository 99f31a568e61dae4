#pragma once
// "Query Builder": the company's tables, a query box run read-only into a grid, and the queries
// saved by name.

#include <QWidget>
#include <memory>

namespace Ui {
class querybld;
}

class querybld : public QWidget {
    Q_OBJECT
public:
    explicit querybld(QWidget* parent = nullptr);
    ~querybld() override;

    static querybld* open(QWidget* parent);

    void Run();
    void Save();

private:
    void showSaved();
    std::unique_ptr<Ui::querybld> ui_;
};
